// Numbers and dates as the outputs write them, appended to the text being built: a
// large host's page or document holds tens of thousands of them.
#pragma once

#include <cstdint>
#include <string>

namespace pexor {

void AppendWhole(std::string& out, std::int64_t value);
// The fewest digits that read back as the same single-precision value.
void AppendShortest(std::string& out, float value);
// "YYYY-MM-DD" of a day number (as DayNumber gives them).
void AppendIsoDate(std::string& out, std::int32_t day_number);

}  // namespace pexor
