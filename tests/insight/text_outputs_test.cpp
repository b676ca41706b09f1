// The escaping of each output format and the order the outputs take their areas in.
#include <gtest/gtest.h>

#include "insight/area_collector.hpp"
#include "insight/csv_output.hpp"
#include "insight/html_charts.hpp"
#include "insight/html_output.hpp"
#include "insight/html_text.hpp"
#include "insight/json_output.hpp"
#include "insight/output_text.hpp"
#include "report/area_line.hpp"

namespace pexor {
namespace {

TEST(CsvCell, QuotesWhatMustBeQuotedAndDisarmsFormulas) {
  // The apostrophe goes in first and the quotes go round the result: "=a,b" becomes '=a,b and then
  // "'=a,b". Only the first character makes a formula, so "a=b" stays as it is. A line break
  // inside a cell is kept as it stands, within quotes.
  struct Case {
    const char* text;
    const char* cell;
  } cases[] = {
      {"General Chat", "General Chat"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@cmd", "'@cmd"},
      {"=a,b", "\"'=a,b\""},
      {"a=b", "a=b"},
      {"'quoted'", "'quoted'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

TEST(CsvText, DisarmsAHostTextThatNeedsNoQuotes) {
  RunSummary summary;
  summary.areas.resize(2);
  // Nothing in "+F1" calls for quotes, and IsPlainText accepts the signs + - = @ as well. A text
  // that is copied whole still needs its first character looked at.
  summary.areas[0].file = "+F1";
  summary.areas[0].title = "-minus";
  summary.areas[1].file = "F2";
  summary.areas[1].title = "@cmd";
  for (AreaResult& area : summary.areas)
    WorkOutFigures(area, 90);
  const std::string text = CsvText(summary);
  // The line break before the cell and the comma after it tie the match to the first two cells of
  // a row. In the second row only the title changes, so each cell is judged by itself.
  EXPECT_NE(text.find("\r\n'+F1,'-minus,"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nF2,'@cmd,"), std::string::npos) << text;
}

TEST(AreaTexts, LongerThanTheRecordsFieldsAreRefusedNotOverrun) {
  // The outputs lay an area out in buffers sized for the record's fields.
  AreaResult area;
  // The file name holds 8 bytes and the title 32. One byte more throws instead of being cut short,
  // so a text that got in is known to fit.
  EXPECT_THROW(area.file = std::string(9, 'F'), std::length_error);
  EXPECT_THROW(area.title = std::string(33, '&'), std::length_error);
  // All 32 bytes can be used; none is set aside for a closing NUL.
  area.title = std::string(32, '&');
  EXPECT_EQ(area.title.View(), std::string(32, '&'));
  // As long as the fields, each byte escaped to the most it takes.
  RunSummary widest;
  widest.areas.resize(1);
  widest.areas[0].file = std::string(8, '&');
  // A double quote takes two bytes in JSON and six in HTML, so this title grows from 32 bytes to
  // 64 and 192. The ampersands of the file name stay single bytes in JSON.
  widest.areas[0].title = std::string(32, '"');
  std::string json_title;
  std::string html_title;
  for (int i = 0; i < 32; ++i) {
    json_title += "\\\"";
    html_title += "&quot;";
  }
  EXPECT_NE(JsonText(widest).find("{\"file\": \"&&&&&&&&\", \"title\": \"" + json_title + "\", "),
            std::string::npos);
  EXPECT_NE(HtmlPage(widest).find("<td>" + html_title + "</td>"), std::string::npos);
}

TEST(TextSink, ALargeHostsTextsGoOutInChunksThatMakeTheWholeText) {
  RunSummary summary;
  // Enough areas for each format to fill more than one chunk, which the check on the number of
  // chunks below makes sure of.
  summary.areas.resize(2000);
  for (std::size_t i = 0; i < summary.areas.size(); ++i) {
    AreaResult& area = summary.areas[i];
    area.file = "AREA" + std::to_string(i);
    area.title = "Area number " + std::to_string(i);
    area.statistics.Posts = static_cast<std::int64_t>(i);
    // The posts fall on a different day from one area to the next, so the activity data varies
    // along the text and a lost or repeated piece would show.
    area.activity.daily_posts[i % kActivityDays] = static_cast<std::int64_t>(i);
    WorkOutFigures(area, 90);
  }
  using Text = void (*)(const RunSummary&, TextSink&);
  // Each function also has a form that returns the text; the casts pick the one that writes to a
  // sink.
  for (const Text text :
       {static_cast<Text>(JsonText), static_cast<Text>(CsvText), static_cast<Text>(HtmlPage)}) {
    OutputText whole;
    // Without a function to hand chunks to, the sink gathers the whole text here, as the yardstick
    // for the chunked run.
    TextSink kept(whole);
    text(summary, kept);
    std::vector<std::string> chunks;
    OutputText buffer;
    // Each chunk is copied, because the view handed over need not stay valid once the function
    // returns.
    TextSink sink(buffer, [&chunks](std::string_view chunk) { chunks.emplace_back(chunk); });
    text(summary, sink);
    sink.Finish();
    // With a single chunk the comparison below would say nothing about the joints between chunks,
    // so the test stops here.
    ASSERT_GT(chunks.size(), 1u);
    std::string joined;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      // Only the last chunk may be shorter than kChunk: it carries whatever was left when Finish
      // was called.
      if (i + 1 < chunks.size()) {
        EXPECT_GE(chunks[i].size(), TextSink::kChunk);
      }
      joined += chunks[i];
    }
    EXPECT_EQ(joined, std::string_view(whole));
  }
}

// Bytes above ASCII come out as UTF-8: 0x81 becomes the two bytes C3 BC. Control bytes are shown,
// not dropped, and the explicit length of 5 keeps the closing NUL part of the text.
TEST(HtmlHostText, EscapesMarkupAndShowsCp437AsItsGlyphs) {
  EXPECT_EQ(HtmlHostText("<b>&\"'"), "&lt;b&gt;&amp;&quot;&#39;");
  // ü, ¢, a smiley for 0x01, an arrow for ESC, a blank for NUL.
  EXPECT_EQ(HtmlHostText(std::string_view("\x81\x9b\x01\x1b\x00", 5)),
            "\xc3\xbc\xc2\xa2\xe2\x98\xba\xe2\x86\x90 ");
}

TEST(IsPlainText, OnlyPrintableAsciiThatNoOutputEscapesIsCopiedWhole) {
  // Such a text skips every format's escaping: one byte that needs it must keep it out.
  for (const char* plain : {"", "General Chat", "a=b (+1) -2 @3 #4 $5 ;:/?!~"})
    EXPECT_TRUE(IsPlainText(plain)) << plain;
  // The reasons differ: the comma matters to CSV alone, the backslash to JSON, the angle brackets,
  // ampersand and apostrophe to HTML. DEL and bytes above it are not printable ASCII.
  for (const std::string_view needs : std::initializer_list<std::string_view>{
           "say \"hi\"", "back\\slash", "Q&A", "<b>", "a>b", "it's", "Games, Doors", "tab\there",
           "two\r\nlines", "del\x7f", "caf\x82", std::string_view("nul\0", 4)})
    EXPECT_FALSE(IsPlainText(needs)) << needs;
}

TEST(SparklineSvg, StepsUpAndDownFromTheOldestDayToToday) {
  // The path opens at x 0 and the height follows. Thirty days make 29 steps of 3 units, hence the
  // width of 87.
  constexpr std::string_view kOpen =
      "<svg class=\"spark\" viewBox=\"0 0 87 20\" width=\"87\" height=\"20\" "
      "aria-hidden=\"true\"><path d=\"M0 ";
  const auto flat = [](int steps) {
    std::string text;
    for (int i = 0; i < steps; ++i)
      text += "l3 0";
    return text;
  };
  // With no posts at all there is no busiest day to scale by, and the line has to lie flat at the
  // foot, y 18.
  std::array<std::int64_t, kActivityDays> posts{};
  std::string svg;
  AppendSparklineSvg(svg, posts);
  EXPECT_EQ(svg, std::string(kOpen) + "18" + flat(29) + "\"/></svg>");
  // The busiest day at the top (y 2), a day with half as many halfway, none at the foot.
  posts[kActivityDays - 1] = 4;
  // Index 0 is today and the last index the oldest day, while the line runs from oldest to today.
  // This entry is therefore the last point but one.
  posts[1] = 2;
  // AppendSparklineSvg adds to what is there, so the first drawing has to go.
  svg.clear();
  AppendSparklineSvg(svg, posts);
  // The line starts at y 2 for 4 posts and drops 16 to the foot at 18. After 26 flat steps it
  // rises 8 to y 10 for 2 of 4 posts, then falls 8 for today: 1 + 26 + 2 = 29 steps.
  EXPECT_EQ(svg, std::string(kOpen) + "2l3 16" + flat(26) + "l3-8l3 8\"/></svg>");
}

TEST(InReportOrder, TheReportsRuleAnAreaSplitByCrLfTakingThePlaceOfItsFirstLine) {
  // "B\r\nA..." sorts as "B" by title; by posts, as its first line, which ends early
  // and so has an empty key from column 36.
  // Titles alike in their first eight bytes are told apart further on.
  CollectedAreas areas;
  for (const auto& [title, posts] :
       std::initializer_list<std::pair<std::string, std::int64_t>>{{"zeta", 5},
                                                                  {"B\r\nAaaa", 9},
                                                                  {"Echo Mail zz", 3},
                                                                  {"alpha", 7},
                                                                  {"echo mail aa", 3},
                                                                  {"Beta", 7},
                                                                  {"Echo Mail mm", 3}}) {
    AreaResult result;
    result.title = title;
    result.statistics.Posts = posts;
    result.statistics.MinAge = 0;
    // The area goes in with its report line, made from the same title and figures, since the order
    // follows columns of that line.
    areas.Add(result, AreaLine(title, result.statistics));
  }
  const auto titles = [](const AreaResults& ordered) {
    std::vector<std::string> out;
    for (const AreaResult& r : ordered)
      out.emplace_back(r.title);
    return out;
  };
  // Case does not count: "Beta" comes before "echo mail aa", which comes before "Echo Mail mm".
  // The last two agree up to their tenth character, so a key of eight bytes cannot settle them.
  EXPECT_EQ(titles(InReportOrder(areas, {1, false})),
            (std::vector<std::string>{"alpha", "B\r\nAaaa", "Beta", "echo mail aa", "Echo Mail mm",
                                      "Echo Mail zz", "zeta"}));
  EXPECT_EQ(titles(InReportOrder(areas, {1, true})),
            (std::vector<std::string>{"zeta", "Echo Mail zz", "Echo Mail mm", "echo mail aa",
                                      "Beta", "B\r\nAaaa", "alpha"}));
  // Most posts first: 7, 7, 5, then the three with 3. Equal counts keep the order in which they
  // were added, so "Echo Mail zz" stays ahead of "echo mail aa". The split title has 9 posts but
  // an empty key, which puts it last.
  EXPECT_EQ(titles(InReportOrder(areas, {36, true})),
            (std::vector<std::string>{"alpha", "Beta", "zeta", "Echo Mail zz", "echo mail aa",
                                      "Echo Mail mm", "B\r\nAaaa"}));
}

}  // namespace
}  // namespace pexor
