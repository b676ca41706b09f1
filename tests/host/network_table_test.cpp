/*
 * Checks the path from text lines to a table of networks indexed by number. Lines are parsed
 * first, the highest number found sets the size of the table, and then each line fills its entry;
 * this order matters because a line without an entry is dropped. Lookups outside the table give an
 * empty entry instead of failing. A name is held twice, in full and as a field of 12 characters,
 * and the title name is made from the field.
 */
#include "host/network_table.hpp"

#include <gtest/gtest.h>

namespace pexor {
namespace {

NetworkTable BuildFrom(const std::vector<std::string>& lines) {
  std::vector<NetworkLine> parsed;
  for (const auto& line : lines) {
    // Lines that do not parse are skipped, so they affect neither the size nor the contents.
    if (auto p = ParseNetworkLine(line))
      parsed.push_back(*p);
  }
  NetworkTable table(HighestNetworkOf(parsed));
  for (const auto& line : parsed)
    table.Fill(line);
  return table;
}

// The first two commas separate the fields and later ones belong to the name. Blanks before a
// number are ignored, but a blank before the name is kept. A heading still parses, with its words
// read as number 0.
TEST(ParseNetworkLine, FieldsAndIgnoredLines) {
  auto some = ParseNetworkLine("2,1,Some, Net");
  ASSERT_TRUE(some);
  EXPECT_EQ(some->number, 2);
  EXPECT_EQ(some->code, 1);
  EXPECT_EQ(some->name, "Some, Net");
  auto blank = ParseNetworkLine("2, 1, Net");
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->code, 1);
  EXPECT_EQ(blank->name, " Net");
  EXPECT_FALSE(ParseNetworkLine("4,1"));
  ASSERT_TRUE(ParseNetworkLine("4,1,"));  // two commas: kept, with an empty name
  EXPECT_EQ(ParseNetworkLine("4,1,")->name, "");
  EXPECT_FALSE(ParseNetworkLine("no commas"));
  auto heading = ParseNetworkLine("Number,Code,Name");
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->number, 0);
  // Halves round to the even number: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(ParseNetworkLine("2.5,3.5,X")->number, 2);
  EXPECT_EQ(ParseNetworkLine("2.5,3.5,X")->code, 4);
}

TEST(NetworkTable, HighestAndFilledEntries) {
  const NetworkTable table = BuildFrom({"3,1,Third", "7,2,Seventh", "4,1", "1,5,Other"});
  EXPECT_EQ(table.HighestNetwork(), 7);
  EXPECT_EQ(table.Entry(3).NetworkName, "Third");
  EXPECT_EQ(table.Entry(3).NameField, "Third       ");
  EXPECT_EQ(table.Entry(7).NetworkCode, 2);
  // Entry 1 has a fixed name and code, so the line "1,5,Other" changes neither.
  EXPECT_EQ(table.Entry(1).NetworkName, "Ombraweave");
  EXPECT_EQ(table.Entry(1).NetworkCode, 1);
  EXPECT_EQ(table.Entry(1).NameField, "Ombraweave  ");
  for (int n : {0, 2, 4, 5, 6}) {
    // Entries without a line keep 12 zero bytes in NameField, while a filled entry has its name
    // followed by blanks.
    EXPECT_EQ(table.Entry(n).NetworkName, "") << n;
    EXPECT_EQ(table.Entry(n).NameField, std::string(12, '\0')) << n;
  }
}

TEST(NetworkTable, EmptyListAndOutOfRangeLookups) {
  const NetworkTable table = BuildFrom({"", "just text"});
  // With no usable line the highest number is still 1, so entry 1 exists; a negative number does
  // not lower it.
  EXPECT_EQ(table.HighestNetwork(), 1);
  EXPECT_EQ(BuildFrom({"-4,1,Neg"}).HighestNetwork(), 1);
  // Outside the table: no name and a blank SystemId, never a stray read.
  EXPECT_EQ(table.Entry(2).SystemId, std::string(80, ' '));
  EXPECT_EQ(table.Entry(-1).NetworkName, "");
  EXPECT_EQ(NetworkTitleName(table.Entry(99)), "");
}

TEST(NetworkTable, LaterLineReplacesAndNamesAreCut) {
  const NetworkTable table =
      BuildFrom({"2,1,First", "2,9,Twenty Characters!", "0,3,Zero", "-3,1,Negative"});
  EXPECT_EQ(table.Entry(2).NetworkName, "Twenty Characters!");
  // The name has 18 characters: NetworkName keeps them all, NameField the first 12.
  EXPECT_EQ(table.Entry(2).NameField, "Twenty Chara");
  EXPECT_EQ(table.Entry(2).NetworkCode, 9);
  EXPECT_EQ(table.Entry(0).NetworkName, "Zero");
}

TEST(NetworkTable, SystemIdIsCutOrFilledTo80) {
  NetworkTable table(3);
  table.SetSystemId(3, "1234");
  EXPECT_EQ(table.Entry(3).SystemId, "1234" + std::string(76, ' '));
  table.SetSystemId(2, std::string(90, 'x'));
  EXPECT_EQ(table.Entry(2).SystemId, std::string(80, 'x'));
  table.SetSystemId(9, "ignored");  // no entry, no write
  EXPECT_EQ(table.Entry(9).SystemId, std::string(80, ' '));
}

TEST(NetworkTitleName, TrailingBlanksGoZeroBytesCountAsEmpty) {
  NetworkEntry entry;
  // A new entry's NameField is 12 zero bytes, which must give an empty title and not 12
  // unprintable characters.
  EXPECT_EQ(NetworkTitleName(entry), "");
  entry.NameField = " Net        ";
  EXPECT_EQ(NetworkTitleName(entry), " Net");
  entry.NameField = std::string(12, ' ');
  EXPECT_EQ(NetworkTitleName(entry), "");
}

}  // namespace
}  // namespace pexor
