/*
 * Splits a user record into the name and the host bytes on either side of it, and joins the three
 * again at the same offsets, so the host's bytes pass through unread.
 */
#include "host/user_record.hpp"

#include "host/record_fields.hpp"

namespace pexor {

namespace {

constexpr std::size_t kUserNameOffset = 40;
constexpr std::size_t kHostDataAfterNameOffset = 80;
// 80 + 968 = 1,048: the last field ends where the record does, and a size changed on its own stops
// the build.
static_assert(kHostDataAfterNameOffset + 968 == kUserRecordSize);

}  // namespace

UserRecord DecodeUserRecord(std::string_view record) {
  UserRecord user;
  user.host_data_before_name = GetBytes<40>(record, 0);
  user.UserName = GetText(record, kUserNameOffset, kUserNameWidth);
  user.host_data_after_name = GetBytes<968>(record, kHostDataAfterNameOffset);
  return user;
}

std::array<char, kUserRecordSize> EncodeUserRecord(const UserRecord& user) {
  std::array<char, kUserRecordSize> bytes{};
  PutBytes(bytes, 0, user.host_data_before_name);
  PutText(bytes, kUserNameOffset, kUserNameWidth, user.UserName);
  PutBytes(bytes, kHostDataAfterNameOffset, user.host_data_after_name);
  return bytes;
}

}  // namespace pexor
