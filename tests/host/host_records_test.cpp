/*
 * Checks the fixed-size records that the host keeps for areas, users, directories and its main
 * configuration. Random bytes are decoded and encoded again, which shows that bytes without a
 * named field survive too. Hand-made records then show the layout: text is cut or filled with
 * blanks to its width, and the other bytes stay zero. For the path and configuration records,
 * input may be shorter or longer than the record: what is absent reads as zero bytes and what is
 * left over is ignored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/area_record.hpp"
#include "host/system_paths.hpp"
#include "host/user_record.hpp"
#include "support/random_bytes.hpp"

namespace pexor {
namespace {

template <std::size_t N>
std::string View(const std::array<char, N>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(AreaRecord, FieldsAndRoundTrip) {
  const std::string record = RandomBytes(kAreaRecordSize, 3);
  const AreaRecord area = DecodeAreaRecord(record);
  EXPECT_EQ(area.AreaFileName, record.substr(0, 8));
  EXPECT_EQ(area.AreaTitle, record.substr(40, 32));
  EXPECT_EQ(View(EncodeAreaRecord(area)), record);

  AreaRecord chat;
  chat.AreaFileName = "CHAT";
  chat.AreaTitle = "General Chat";
  const std::string bytes = View(EncodeAreaRecord(chat));
  EXPECT_EQ(bytes.substr(0, 8), "CHAT    ");
  // Bytes 8 to 39 have no value set, so they are zero, unlike the blanks that fill the text fields
  // on both sides.
  EXPECT_EQ(bytes.substr(8, 32), std::string(32, '\0'));
  EXPECT_EQ(bytes.substr(40, 32), "General Chat" + std::string(20, ' '));
  EXPECT_EQ(bytes.substr(72), std::string(59, '\0'));

  // 40 letters go into a field of 32, so the last 8 are lost without an error.
  chat.AreaTitle = std::string(40, 'T');
  EXPECT_EQ(DecodeAreaRecord(View(EncodeAreaRecord(chat))).AreaTitle, std::string(32, 'T'));
}

TEST(UserRecord, NameAtOffsetFortyAndRoundTrip) {
  const std::string record = RandomBytes(kUserRecordSize, 4);
  const UserRecord user = DecodeUserRecord(record);
  EXPECT_EQ(user.UserName, record.substr(40, 40));
  EXPECT_EQ(View(EncodeUserRecord(user)), record);

  UserRecord sysop;
  // The leading blank belongs to the name and must survive; blanks are added at the end alone.
  sysop.UserName = " Morgan Vale";
  const std::string bytes = View(EncodeUserRecord(sysop));
  EXPECT_EQ(bytes.substr(0, 40), std::string(40, '\0'));
  EXPECT_EQ(bytes.substr(40, 40), " Morgan Vale" + std::string(28, ' '));
}

TEST(SystemPaths, SlotsOfAShortRecordAndStoring) {
  std::string record;
  for (int slot = 1; slot <= 5; ++slot) {
    // The path has 8 characters and the filling 32, so each slot takes 40 bytes and five slots
    // make the 200 checked below.
    record += "C:\\SLOT" + std::to_string(slot) + std::string(32, ' ');
  }
  ASSERT_EQ(record.size(), 200u);
  SystemPaths paths = SystemPaths::Decode(record);
  EXPECT_EQ(paths.SlotText(kReportDirSlot), "C:\\SLOT1" + std::string(32, ' '));
  EXPECT_EQ(paths.SlotText(kNetDirSlot), "C:\\SLOT4" + std::string(32, ' '));
  EXPECT_EQ(paths.SlotText(5), "C:\\SLOT5" + std::string(32, ' '));
  // These slots lie past the 200 bytes given, so they read as zero bytes and not as blanks.
  for (int slot : {6, kWorkDirSlot, kMessageDirSlot, 9}) {
    EXPECT_EQ(paths.SlotText(slot), std::string(40, '\0')) << slot;
  }

  const std::string fifty = "C:\\" + std::string(47, 'N');
  paths.StoreSlot(kNetDirSlot, fifty);
  EXPECT_EQ(paths.SlotText(kNetDirSlot), fifty.substr(0, 40));
  // Storing an empty text writes 40 blanks, which differs from the zero bytes of a slot absent
  // from the record.
  paths.StoreSlot(kNetDirSlot, "");
  EXPECT_EQ(paths.SlotText(kNetDirSlot), std::string(40, ' '));
  // The neighbours stay as they were.
  EXPECT_EQ(paths.SlotText(kDataDirSlot), "C:\\SLOT3" + std::string(32, ' '));
  EXPECT_EQ(paths.SlotText(5), "C:\\SLOT5" + std::string(32, ' '));

  // Slots count from 1 to 9, so 0 and 10 are the nearest numbers outside.
  EXPECT_THROW(paths.SlotText(0), std::out_of_range);
  EXPECT_THROW(paths.StoreSlot(10, "X"), std::out_of_range);
}

TEST(SystemPaths, OnlyTheFirstRecordOfALongerFileCounts) {
  const std::string bytes = RandomBytes(500, 5);
  EXPECT_EQ(View(SystemPaths::Decode(bytes).bytes()), bytes.substr(0, kSystemPathsSize));
  EXPECT_EQ(View(DecodeMainConfig(bytes).bytes), bytes.substr(0, kMainConfigSize));
  EXPECT_EQ(View(DecodeMainConfig("").bytes), std::string(kMainConfigSize, '\0'));
}

}  // namespace
}  // namespace pexor
