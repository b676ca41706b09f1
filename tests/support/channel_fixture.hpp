// A resolver and channels started in a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/channels.hpp"
#include "platform/dos_names.hpp"
#include "support/temp_tree.hpp"

namespace pexor::testing {

class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() : cwd_(tree_.Dir("start")), names_(FakeEnvironment({})), channels_(names_) {}

  // Files below the start directory, by relative name.
  void Write(const std::string& name, const std::string& content) {
    tree_.Write("start/" + name, content);
  }
  std::string Read(const std::string& name) const { return tree_.Read("start/" + name); }
  bool Has(const std::string& name) const { return tree_.Has("start/" + name); }

  ScratchTree tree_;
  ScopedCurrentDir cwd_;
  DosNames names_;
  Channels channels_;
};

}  // namespace pexor::testing
