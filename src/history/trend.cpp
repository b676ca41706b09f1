/*
 * Fits a least-squares line through weekly counts and names its direction. ClassifyTrend rules out
 * dormant series first, then takes the slope from WeeklySlope and holds it against its standard
 * error and against a least change over the whole window. The functions share no state.
 */
#include "history/trend.hpp"

#include <algorithm>
#include <cmath>

namespace pexor {

namespace {

constexpr std::size_t kDormantWeeks = 4;
constexpr double kLeastChangeOfMean = 0.2;
constexpr double kLeastChangePerWeek = 1.0;
// A slope under twice its standard error is the weeks' scatter, not a trend.
constexpr double kLeastStandardErrors = 2.0;

// The standard error of the least-squares slope; 0 for a perfect fit or too few weeks.
double SlopeStandardError(std::span<const std::int64_t> weeks, double slope) {
  const std::size_t n = weeks.size();
  // Two points always lie on their line, and the n - 2 below would divide by zero.
  if (n < 3)
    return 0.0;
  const double mean_x = static_cast<double>(n - 1) / 2;
  double mean_y = 0;
  for (std::int64_t posts : weeks)
    mean_y += static_cast<double>(posts);
  mean_y /= static_cast<double>(n);
  double residuals = 0;
  double sxx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(i) - mean_x;
    const double residual = static_cast<double>(weeks[i]) - (mean_y + slope * dx);
    residuals += residual * residual;
    sxx += dx * dx;
  }
  // For weeks 1, 2, 6 the slope is 2.5 and the residuals are 0.5, -1, 0.5: sqrt(1.5 / 1 / 2) is
  // about 0.87. Twice that is below 2.5, so the slope counts as a trend.
  return std::sqrt(residuals / static_cast<double>(n - 2) / sxx);
}

}  // namespace

double WeeklySlope(std::span<const std::int64_t> weeks) {
  const auto n = static_cast<double>(weeks.size());
  if (weeks.size() < 2)
    return 0.0;
  // x runs 0..n-1; centred, so the sums stay small and exact.
  const double mean_x = (n - 1) / 2;
  double mean_y = 0;
  for (std::int64_t posts : weeks)
    mean_y += static_cast<double>(posts);
  mean_y /= n;
  double sxy = 0;
  double sxx = 0;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const double dx = static_cast<double>(i) - mean_x;
    sxy += dx * (static_cast<double>(weeks[i]) - mean_y);
    sxx += dx * dx;
  }
  return sxy / sxx;
}

Trend ClassifyTrend(std::span<const std::int64_t> weeks) {
  // The minimum keeps subspan within a short series. For an empty one all_of is true, so it is
  // dormant.
  const std::size_t recent = std::min(kDormantWeeks, weeks.size());
  const auto last = weeks.subspan(weeks.size() - recent);
  if (std::all_of(last.begin(), last.end(), [](std::int64_t posts) { return posts <= 0; }))
    return Trend::kDormant;
  if (weeks.size() < 2)
    return Trend::kSteady;
  double total = 0;
  for (std::int64_t posts : weeks)
    total += static_cast<double>(posts);
  const double mean = total / static_cast<double>(weeks.size());
  const double slope = WeeklySlope(weeks);
  const double change = slope * static_cast<double>(weeks.size() - 1);
  // With a mean of 20 the line must move by 4 posts, over 12 weeks a slope of 4/11; below a mean
  // of 5 the floor of one post decides.
  const double least = std::max(kLeastChangePerWeek, kLeastChangeOfMean * mean);
  // A flat perfect fit, 0 against 0, passes this test and ends as steady below, since least is at
  // least 1.
  if (std::abs(slope) < kLeastStandardErrors * SlopeStandardError(weeks, slope))
    return Trend::kSteady;
  if (change >= least)
    return Trend::kRising;
  if (change <= -least)
    return Trend::kFalling;
  return Trend::kSteady;
}

std::string_view TrendName(Trend trend) {
  switch (trend) {
    case Trend::kRising:
      return "rising";
    case Trend::kFalling:
      return "falling";
    case Trend::kSteady:
      return "steady";
    case Trend::kDormant:
      return "dormant";
  }
  // Reached only by a value that is none of the enumerators.
  return "steady";
}

}  // namespace pexor
