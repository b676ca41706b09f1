/*
 * Checks how the network number, the node number and the switches are taken from the command line
 * text. The network number is looked up by its key, the node number is the leading word, and a
 * switch is found as plain text anywhere. Numbers that do not fit end in a limit or in 0 instead
 * of an error, and the node number goes on into the name of the run marker.
 */
#include "host/command_options.hpp"

#include <gtest/gtest.h>

#include "common/text.hpp"

namespace pexor {
namespace {

// Halves round to the even number (2.5 gives 2, 3.5 gives 4), blanks between digits are skipped (1
// 2 gives 12), and large values stop at the 16-bit limits. The key also matches inside a longer
// word, as XNETWORKID shows.
TEST(NetworkIdOf, ReadsTheNumberBehindTheFirstKey) {
  struct Case {
    const char* args;
    std::int16_t id;
  } cases[] = {
      {"3 networkid=3", 3},         {"3 NetworkId=3 /FLOW", 3},       {"3 NETWORKID= 7", 7},
      {"3 NETWORKID=ABC", 0},       {"3 NETWORKID=2.5", 2},           {"3 NETWORKID=3.5", 4},
      {"3 XNETWORKID=5", 5},        {"3 NETWORKID=4 NETWORKID=9", 4}, {"3 NETWORKID=1 2 /FLOW", 12},
      {"3 NETWORKID=99999", 32767}, {"3 NETWORKID=-99999", -32768},
  };
  for (const auto& c : cases) {
    const char* argv[] = {"pexor", c.args};
    EXPECT_EQ(NetworkIdOf(CommandLine(2, argv)), c.id) << c.args;
  }
}

// The limit of 256 works upwards: 257 becomes 0, while negative numbers pass down to the lowest
// 32-bit value.
TEST(NodeNumberOf, FirstWordUpTo256) {
  struct Case {
    const char* line;
    std::int32_t node;
    const char* marker;
  } cases[] = {
      {"3 NETWORKID=1", 3, "PEXOR3.LOG"},
      {"256 X", 256, "PEXOR256.LOG"},
      {"257 X", 0, "PEXOR0.LOG"},
      {"2.5 X", 2, "PEXOR2.LOG"},
      {"3.5 X", 4, "PEXOR4.LOG"},
      {"NETWORKID=1", 0, "PEXOR0.LOG"},
      {"-2 NETWORKID=1", -2, "PEXOR-2.LOG"},
      {"7", 7, "PEXOR7.LOG"},
      {"99999999999 X", 0, "PEXOR0.LOG"},
      {"-99999999999 X", -2147483647 - 1, "PEXOR-2147483648.LOG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NodeNumberOf(c.line), c.node) << c.line;
    EXPECT_EQ(RunMarkerNameOf("PEXOR", NodeNumberOf(c.line)), c.marker) << c.line;
  }
}

TEST(HasOption, AnywhereAnyCase) {
  EXPECT_TRUE(HasOption("3 NETWORKID=1 /ECHOTAGS", "/ECHOTAG"));
  EXPECT_TRUE(HasOption(UpperAscii("3 networkid=1 x/echotag"), "/ECHOTAG"));
  EXPECT_FALSE(HasOption("3 NETWORKID=1 /ECHO", "/ECHOTAG"));
}

}  // namespace
}  // namespace pexor
