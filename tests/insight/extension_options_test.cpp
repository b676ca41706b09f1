/*
 * Checks how the double-dash options are lifted out of a command line: which words stay behind,
 * what each option's value becomes and what one message a bad word gives. The tests send word
 * lists through Parse to ParseArguments and look at the error, the remaining words and the options
 * of the result. Relative file names are joined to a start directory, which the tests pass in
 * themselves. One test builds real files and links, because it asks whether two different names
 * lead to one file.
 */
#include "insight/extension_options.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using ::testing::HasSubstr;

// Joined to relative values as plain text, so "../c.html" becomes "/start/dir/../c.html" with its
// dots kept.
constexpr const char* kStart = "/start/dir";

ParsedArguments Parse(const std::vector<std::string>& words, const std::string& start = kStart) {
  return ParseArguments(words, start);
}

TEST(ExtensionOptions, TakenOutWithTheirValuesWhereverTheyStand) {
  struct Case {
    // In the second case the file name contains "NETWORKID=9" and "/ECHOTAG". The value has to
    // leave together with its option, so that NETWORKID=2 is the one setting left.
    std::vector<std::string> words;
    std::vector<std::string> left;
  } cases[] = {
      {{"--json", "a.json", "1", "NETWORKID=2"}, {"1", "NETWORKID=2"}},
      {{"1", "--csv=/x/NETWORKID=9/ECHOTAG.csv", "NETWORKID=2", "/FLOW"},
       {"1", "NETWORKID=2", "/FLOW"}},
      {{"1", "NETWORKID=2", "--html", "/srv/www/flow/index.html", "--dormant-days", "7"},
       {"1", "NETWORKID=2"}},
      // A bare "--" is no option; neither is a word with one dash.
      {{"1", "--", "-x", "NETWORKID=2"}, {"1", "--", "-x", "NETWORKID=2"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = Parse(c.words);
    EXPECT_EQ(parsed.error, "") << c.words.front();
    EXPECT_EQ(parsed.words, c.left);
  }
}

TEST(ExtensionOptions, ValuesInBothFormsRelativeOnesAgainstTheStartDirectory) {
  const ParsedArguments parsed =
      Parse({"--json", "out/a.json", "--csv=/abs/b.csv", "--html=../c.html", "--dormant-days=0"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.json, "/start/dir/out/a.json");
  EXPECT_EQ(parsed.options.csv, "/abs/b.csv");
  EXPECT_EQ(parsed.options.html, "/start/dir/../c.html");
  // Zero is the low end of the range and has to survive as given, not be taken for "not set",
  // which would give 90.
  EXPECT_EQ(parsed.options.dormant_days, 0);
  EXPECT_TRUE(parsed.options.AnyOutput());

  // 36500 is the high end. A number of days is no output, so AnyOutput stays false with this
  // option alone.
  const ParsedArguments none = Parse({"1", "NETWORKID=1", "--dormant-days", "36500"});
  EXPECT_EQ(none.options.dormant_days, 36500);
  EXPECT_FALSE(none.options.AnyOutput());
  EXPECT_EQ(Parse({"1"}).options.dormant_days, 90);
}

TEST(ExtensionOptions, BadWordsAndValuesGiveOneMessageNamingThem) {
  struct Case {
    // A following word that starts with two dashes is not taken as a value, so "--json --csv b"
    // lacks a file name. A word with one dash is taken: "--dormant-days -1" fails on the number
    // "-1" instead.
    std::vector<std::string> words;
    // Part of the expected message. In the last case the joined paths "/start/dir/same" and
    // "/start/dir/./same" differ as text and still count as one file; the message quotes the
    // second.
    const char* message;
  } cases[] = {
      {{"1", "--jsn", "a"}, "unknown option \"--jsn\""},
      {{"--JSON", "a"}, "unknown option \"--JSON\""},
      {{"--=a"}, "unknown option \"--=a\""},
      {{"--json"}, "--json needs a file name"},
      {{"--json="}, "--json needs a file name"},
      {{"--json", "--csv", "b"}, "--json needs a file name"},
      {{"--csv", "out/"}, "not the directory \"out/\""},
      {{"--json", "a", "--json", "b"}, "--json is given twice"},
      {{"--dormant-days"}, "--dormant-days takes a whole number from 0 to 36500"},
      {{"--dormant-days", "-1"}, "not \"-1\""},
      {{"--dormant-days=36501"}, "not \"36501\""},
      {{"--dormant-days", "9x"}, "not \"9x\""},
      {{"--dormant-days", "+5"}, "not \"+5\""},
      {{"--dormant-days", " 5"}, "not \" 5\""},
      {{"--dormant-days", "99999999999"}, "not \"99999999999\""},
      {{"--help=yes"}, "--help takes no value"},
      {{"--version=1"}, "--version takes no value"},
      {{"--json", "same", "--csv", "./same"},
       "--json and --csv name the same file \"/start/dir/./same\""},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = Parse(c.words);
    EXPECT_THAT(parsed.error, HasSubstr(c.message)) << c.words.front();
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    // A refused command line hands back no words at all, not even good ones such as the "1" of the
    // first case.
    EXPECT_TRUE(parsed.words.empty());
  }
}

TEST(ExtensionOptions, ControlBytesOfAWordNeverReachTheMessage) {
  // The ESC and BEL bytes each become one "?", while the printable "[2J" between them stays.
  // Written out raw, the sequence would act on the user's terminal.
  const ParsedArguments parsed = Parse({"--x\x1b[2J\x07"});
  EXPECT_THAT(parsed.error, HasSubstr("\"--x?[2J?\""));
}

TEST(ExtensionOptions, TwoOutputsNamingOneFileAreRefused) {
  const testing::ScratchTree tree;
  const std::string dir = tree.Root().string();
  tree.Write("real/old.json", "x");
  // Two directory entries for one existing file. Their paths have nothing in common but the root,
  // so comparing paths, even resolved ones, would not show it.
  std::filesystem::create_hard_link(tree / "real/old.json", tree / "hard.csv");
  struct Case {
    std::vector<std::string> words;
    bool refused;
  };
  // Neither "a" nor "sub" is made in the tree, so these cases have to be settled without the files
  // being there. The last case has the same file name in two directories, which is no clash.
  std::vector<Case> cases = {
      {{"--json", "a", "--csv", "./a"}, true},
      {{"--json", "sub/../a", "--html", dir + "/a"}, true},
      {{"--json", "real/old.json", "--html", "hard.csv"}, true},
      {{"--json", "real/a", "--csv", "a"}, false},
  };
#ifndef _WIN32
  // Symbolic links need privileges on Windows, and names differing in case only are one.
  std::filesystem::create_directory_symlink(tree / "real", tree / "link");
  // Neither output exists yet. They are one file only because "link" leads to "real", so the
  // directory part has to be followed even when the last name is new.
  cases.push_back({{"--json", "real/new", "--csv", "link/new"}, true});
  cases.push_back({{"--json", "a", "--csv", "A"}, false});
#endif
  for (const Case& c : cases) {
    // Relative values are joined to the tree's root here, so that they meet the files and links
    // made above.
    const ParsedArguments parsed = Parse(c.words, dir);
    EXPECT_EQ(parsed.error.find("name the same file") != std::string::npos, c.refused)
        << c.words[1] << " " << c.words[3] << ": " << parsed.error;
  }
}

TEST(ExtensionOptions, RelativeValueWithoutAStartDirectoryIsRefused) {
  EXPECT_THAT(Parse({"--json", "a"}, "").error, HasSubstr("start directory is unknown"));
#ifdef _WIN32
  EXPECT_EQ(Parse({"--json", "C:\\a"}, "").error, "");
  // On the start directory's drive, which is unknown.
  EXPECT_THAT(Parse({"--json", "\\a"}, "").error, HasSubstr("start directory is unknown"));
#else
  // A complete path never needs the start directory, so not knowing it is no reason to refuse.
  EXPECT_EQ(Parse({"--json", "/a"}, "").error, "");
#endif
}

#ifndef PEXOR_WITH_HISTORY
// The Windows build has no history; its option says so rather than being unknown.
TEST(ExtensionOptions, HistoryIsNamedWhereTheBuildHasNone) {
  // The first element spells out its type because a list of bare braces gives the loop nothing to
  // deduce one from. The two elements cover both ways of giving the value.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--history", "h.db"}, {"1", "--history=h.db"}}) {
    EXPECT_EQ(Parse(words).error,
              "pexor: --history is not available: this build has no run history");
  }
}
#endif

TEST(ExtensionOptions, HelpAndVersion) {
  // Both options are found whether they stand before or after the ordinary words.
  EXPECT_TRUE(Parse({"1", "--help"}).options.help);
  EXPECT_TRUE(Parse({"--version", "NETWORKID=1"}).options.version);
  EXPECT_EQ(VersionText(), "PEXOR 7.00.01\n");
  const std::string help = HelpText();
  for (const char* word :
       {"NETWORKID=", "/ECHOTAG", "/MINIMUMAGE", "/AVERAGEAGE", "/FLOW", "--json FILE",
        "--csv FILE", "--html FILE", "--dormant-days N", "--help", "--version"}) {
    // The help has to name the older words as well as the dashed options.
    EXPECT_THAT(help, HasSubstr(word));
  }
}

}  // namespace
}  // namespace pexor
