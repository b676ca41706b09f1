/*
 * Holds the fixed word lists behind the generated host and hands them out as spans over constant
 * arrays, which stay valid for the whole run. Network names and prefixes are looked up by number
 * instead, with a made-up form for numbers the list does not cover. Since random picks go by
 * index, adding, removing or reordering entries can change what a given seed produces.
 */
#include "sample_text.hpp"

#include <array>

#include "host/network_table.hpp"

namespace pexor::hostgen {

namespace {

// The help text ties area n to entry (n - 1) modulo the list size, so order and count both matter:
// with 24 entries area 25 is back at the first and becomes CHAT25. The \x82 is one CP437 byte; the
// blank after it ends the escape, where a hex digit would be drawn into it.
constexpr std::array<Topic, 24> kTopics = {{
    {"CHAT", "General Chat", "CHAT"},
    {"SYSP", "Sysop Corner", "SYSOPS"},
    {"GAME", "Games and Doors", "GAMES"},
    {"PROG", "Programming", "PROG"},
    {"HAM", "Amateur Radio", "HAMRADIO"},
    {"ASTR", "Astronomy", "ASTRO"},
    {"COOK", "Cooking", "COOKING"},
    {"BOOK", "Books and Reading", "BOOKS"},
    {"TECH", "Tech Support", "TECH"},
    {"SALE", "For Sale and Wanted", "FORSALE"},
    {"MUSC", "Music", "MUSIC"},
    {"FILM", "Movies", "MOVIES"},
    {"RETR", "Retro Computing and Classic Hardware", "RETRO"},
    {"HIST", "History", "HISTORY"},
    {"SCI", "Science", "SCIENCE"},
    {"CAFE", "Caf\x82 Society", "CAFE"},
    {"DOS", "DOS Help", "DOSHELP"},
    {"NEWS", "Local News", "NEWS"},
    {"TRVL", "Travel", "TRAVEL"},
    {"PETS", "Pets", "PETS"},
    {"SPRT", "Sports", "SPORTS"},
    {"ART", "Art and Graphics", "ART"},
    {"MATH", "Mathematics", "MATH"},
    {"WX", "Weather Watch", "WEATHER"},
}};

// The first entry matches the default sysop name in HostgenOptions.
constexpr std::array<std::string_view, 16> kPeople = {
    "Morgan Vale",  "Ada Quill",   "Ben Okafor",  "Clara Dunmore", "Dev Patel", "Elsa Lindqvist",
    "Farid Haddad", "Gwen Tallis", "Hiro Tanaka", "Ines Moreau",   "Jon Reyes", "Kat Novak",
    "Leo Brandt",   "Mina Sato",   "Nils Aberg",  "Olga Petrova",
};

constexpr std::array<std::string_view, 16> kSubjects = {
    "Hello everyone",        "Question about the new doors",
    "Weekend meetup",        "Modem trouble again",
    "Best book this year",   "Looking for a manual",
    "Upload ratio",          "Recipe swap",
    "Antenna advice",        "Net mail delays",
    "Old hardware for sale", "Welcome new users",
    "Off topic but funny",   "Time zone confusion",
    "Backup strategies",     "Anyone still awake?",
};

// From network 2 on; network 1 is the built-in one.
constexpr std::array<SampleNetwork, 7> kNetworks = {{
    {"Lattice Relay", "LAT"},
    {"Northwind Net", "NWN"},
    {"Cobalt Ring", "COB"},
    {"Harbour Link", "HBL"},
    {"Quarry Mesh", "QRY"},
    {"Saltmarsh Exchange Network", "SME"},
    {"Tinderbox", "TBX"},
}};

}  // namespace

std::span<const Topic> Topics() {
  return kTopics;
}
std::span<const std::string_view> PeopleNames() {
  return kPeople;
}
std::span<const std::string_view> Subjects() {
  return kSubjects;
}

std::string NetworkName(int number) {
  if (number == 1)
    return std::string(kBuiltInNetworkName);
  // The list starts at network 2, so its seven entries cover 2 to 8: number 2 reads index 0,
  // number 8 reads index 6, and 9 becomes "Network 9".
  if (number >= 2 && number <= static_cast<int>(kNetworks.size()) + 1) {
    return std::string(kNetworks[static_cast<std::size_t>(number - 2)].name);
  }
  return "Network " + std::to_string(number);
}

// Uses the same bounds as NetworkName, so name and prefix come from the same entry.
std::string NetworkPrefix(int number) {
  if (number == 1)
    return "OMB";
  if (number >= 2 && number <= static_cast<int>(kNetworks.size()) + 1) {
    return std::string(kNetworks[static_cast<std::size_t>(number - 2)].prefix);
  }
  // The std::string operand makes this a concatenation, giving "N9" for 9.
  return 'N' + std::to_string(number);
}

}  // namespace pexor::hostgen
