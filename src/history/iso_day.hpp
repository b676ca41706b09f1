// Calendar days as ISO dates and as day counts (days since 1970-01-01), for the
// history's daily keys and week arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexor {

// "YYYY-MM-DD" of a real calendar day, years 0001 to 9999; nullopt otherwise.
std::optional<std::int64_t> ParseIsoDay(std::string_view text);
std::string IsoDayText(std::int64_t day);

}  // namespace pexor
