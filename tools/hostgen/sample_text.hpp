// The names, topics and phrases a sample host is made of.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pexor::hostgen {

struct Topic {
  std::string_view stem;   // up to four characters: with the area number it fits 8
  std::string_view title;  // some are longer than the 32 the record holds, one is CP437
  std::string_view tag;    // echo tag after the network's prefix
};

struct SampleNetwork {
  std::string_view name;
  std::string_view prefix;
};

std::span<const Topic> Topics();
std::span<const std::string_view> PeopleNames();
std::span<const std::string_view> Subjects();

// Network n's name and echo tag prefix; numbers past the list get made-up ones.
std::string NetworkName(int number);
std::string NetworkPrefix(int number);

}  // namespace pexor::hostgen
