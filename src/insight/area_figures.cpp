#include "insight/area_figures.hpp"

#include <charconv>

#include "insight/output_text.hpp"
#include "report/area_line.hpp"

namespace pexor {

namespace {

RealTexts TextsOf(float value) {
  RealTexts texts;
  char* const begin = texts.exact.Begin();
  // A float's shortest form is at most 15 characters ("-1.17549435e-38").
  texts.exact.End(std::to_chars(begin, begin + ShortText::kRoom, value).ptr);
  texts.shown = OneDecimal(value);
  return texts;
}

void PutDate(ShortText& text, std::int32_t day_number) {
  text.End(IsoDateDigits(text.Begin(), day_number));
}

}  // namespace

AreaFigures FiguresOf(const AreaStatistics& statistics, const AreaActivity& activity,
                      std::int32_t dormant_days) {
  AreaFigures figures;
  figures.posts_7d = activity.PostsWithin(7);
  figures.posts_30d = activity.PostsWithin(kActivityDays);
  figures.dormant = activity.Dormant(dormant_days);
  figures.average_age = TextsOf(statistics.AverageAge);
  figures.flow = TextsOf(statistics.Flow);
  if (activity.dated > 0) {
    PutDate(figures.newest, activity.newest_day);
    PutDate(figures.oldest, activity.oldest_day);
  }
  return figures;
}

}  // namespace pexor
