/*
 * Turns one area's statistics and activity into the numbers, dates and flags the outputs write,
 * and stores them in the same result. The scan must have finished with the area first, as later
 * posts would not show in them.
 */
#include "insight/area_figures.hpp"

#include <charconv>

#include "insight/area_result.hpp"
#include "insight/output_text.hpp"
#include "report/area_line.hpp"

namespace pexor {

namespace {

void PutTexts(RealTexts& texts, float value) {
  char* const begin = texts.exact.Begin();
  // A float's shortest form is at most 15 characters ("-1.17549435e-38").
  texts.exact.End(std::to_chars(begin, begin + ShortText::kRoom, value).ptr);
  texts.shown = OneDecimal(value);
}

void PutDate(ShortText& text, std::int32_t day_number) {
  text.End(IsoDateDigits(text.Begin(), day_number));
}

}  // namespace

void WorkOutFigures(AreaResult& area, std::int32_t dormant_days) {
  const AreaStatistics& statistics = area.statistics;
  const AreaActivity& activity = area.activity;
  AreaFigures& figures = area.figures;
  figures.posts_7d = activity.PostsWithin(7);
  figures.posts_30d = activity.PostsWithin(kActivityDays);
  figures.dormant = activity.Dormant(dormant_days);
  PutTexts(figures.average_age, statistics.AverageAge);
  PutTexts(figures.flow, statistics.Flow);
  // Cleared first, so an area without a dated post, whose day numbers mean nothing, has empty
  // dates even when its figures are worked out again.
  figures.newest = ShortText();
  figures.oldest = ShortText();
  if (activity.dated > 0) {
    PutDate(figures.newest, activity.newest_day);
    PutDate(figures.oldest, activity.oldest_day);
  }
  // Kept so that an output can copy a plain text as it stands, without examining or converting it
  // again.
  figures.plain_file = IsPlainText(area.file);
  figures.plain_title = IsPlainText(area.title);
}

}  // namespace pexor
