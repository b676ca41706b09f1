// The direction of an area's weekly posts: a least-squares line through the weeks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pexor {

enum class Trend { kRising, kFalling, kSteady, kDormant };

// Weeks oldest first. Dormant: no post in the last four weeks (or in all of them, when
// fewer). Otherwise rising or falling when the fitted line changes across the weeks by
// at least a fifth of the weekly mean and at least one post a week, and its slope is
// at least twice its standard error (more than the weeks' scatter); else steady.
Trend ClassifyTrend(std::span<const std::int64_t> weeks);

// Posts per week gained (negative: lost) per week, by least squares; 0 below two weeks.
double WeeklySlope(std::span<const std::int64_t> weeks);

std::string_view TrendName(Trend trend);

}  // namespace pexor
