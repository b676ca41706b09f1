#include "insight/json_output.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/cp437.hpp"
#include "insight/output_text.hpp"

namespace pexor {

namespace {

// Host texts as JSON strings, quoted: escaped by the JSON library unless they need
// nothing (most titles), when the library would copy them as they are.
class JsonQuoter {
 public:
  JsonQuoter()
      : text_(std::string()),
        escaper_(nlohmann::detail::output_adapter<char>(quoted_), ' ',
                 nlohmann::json::error_handler_t::replace) {}

  // Valid until the next call.
  std::string_view Quoted(std::string_view utf8) {
    // One value and one serializer for every text: a large host has thousands.
    quoted_.clear();
    text_.get_ref<std::string&>().assign(utf8);
    escaper_.dump(text_, false, false, 0);
    return quoted_;
  }
  // True when the host text is its own JSON string, quotes aside.
  static bool Verbatim(std::string_view cp437) {
    return IsPlainText(cp437) ||
           (IsPrintableAscii(cp437) && cp437.find_first_of("\"\\") == std::string_view::npos);
  }
  std::string_view QuotedHostText(std::string_view cp437) {
    if (Verbatim(cp437)) {
      quoted_.assign(1, '"').append(cp437).push_back('"');
      return quoted_;
    }
    return Quoted(Cp437ToUtf8(cp437));
  }

 private:
  std::string quoted_;
  nlohmann::json text_;
  nlohmann::detail::serializer<nlohmann::json> escaper_;
};

// The document is laid out here, one line per field and one per area; every text in
// it is escaped by the JSON library. (Built as a library document, a large host's areas
// cost more than the whole scan may.)
class JsonWriter {
 public:
  // Values nested deeper than this (an area's fields) share one line.
  static constexpr int kLineDepth = 2;

  explicit JsonWriter(OutputText& out) : out_(out) {}

  void Open(char bracket) {
    Next();
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void Close(char bracket) {
    --depth_;
    if (depth_ < kLineDepth)
      NewLine();
    out_ += bracket;
    first_ = false;
  }
  // The name of the next value in an object: the program's own, needing no escapes.
  template <std::size_t N>
  JsonWriter& Key(const char (&name)[N]) {
    Next();
    char key[N + 3];
    key[0] = '"';
    std::memcpy(key + 1, name, N - 1);
    std::memcpy(key + N, "\": ", 3);
    out_.append(key, sizeof key);
    keyed_ = true;
    return *this;
  }
  void String(std::string_view utf8) {
    Next();
    out_ += quoter_.Quoted(utf8);
  }
  void HostText(std::string_view cp437) {
    Next();
    out_ += quoter_.QuotedHostText(cp437);
  }
  void Whole(std::int64_t value) {
    Next();
    AppendWhole(out_, value);
  }
  void Bool(bool value) {
    Next();
    out_ += value ? "true" : "false";
  }
  void Null() {
    Next();
    out_ += "null";
  }
  // A value laid out by the caller.
  void Laid(std::string_view text) {
    Next();
    out_ += text;
  }
  JsonQuoter& quoter() { return quoter_; }

 private:
  void NewLine() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  // Before a value: a comma and a new line unless it is the first, or follows its key.
  void Next() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (depth_ > 0) {
      if (!first_)
        out_ += ',';
      if (depth_ <= kLineDepth)
        NewLine();
      else if (!first_)
        out_ += ' ';
    }
    first_ = false;
  }

  OutputText& out_;
  JsonQuoter quoter_;
  int depth_ = 0;
  bool first_ = true;
  bool keyed_ = false;
};

// An area's object is laid out in one buffer as the writer would: an area is one line,
// and a large host has thousands.
// plain: what IsPlainText says of the text.
char* PutHostText(char* at, JsonQuoter& quoter, std::string_view cp437, bool plain) {
  if (!plain && !JsonQuoter::Verbatim(cp437))
    return PutText(at, quoter.QuotedHostText(cp437));
  *at++ = '"';
  at = PutText(at, cp437);
  *at++ = '"';
  return at;
}

template <std::size_t N>
char* PutKey(char* at, const char (&name)[N]) {
  at = PutText(at, ", \"");
  at = PutText(at, name);
  return PutText(at, "\": ");
}

char* PutReal(char* at, const RealTexts& value) {
  const std::string_view exact = value.exact.View();
  at = PutText(at, exact);
  // Written as a real, so that readers do not take it for a whole number.
  if (std::none_of(exact.begin(), exact.end(), [](char c) { return c == '.' || c == 'e'; }))
    at = PutText(at, ".0");
  return at;
}

char* PutDateOrNull(char* at, const ShortText& date) {
  if (date.Empty())
    return PutText(at, "null");
  *at++ = '"';
  at = PutText(at, date.View());
  *at++ = '"';
  return at;
}

// ", 0" to ", 99" laid out once: an area has thirty counts by day, most of them small.
struct SmallCount {
  char text[4];  // copied whole, used as far as size
  std::size_t size;
};
constexpr auto kSmallCounts = [] {
  std::array<SmallCount, 100> counts{};
  for (std::size_t n = 0; n < counts.size(); ++n) {
    SmallCount& count = counts[n];
    count.text[0] = ',';
    count.text[1] = ' ';
    char* at = count.text + 2;
    if (n >= 10)
      *at++ = static_cast<char>('0' + n / 10);
    *at++ = static_cast<char>('0' + n % 10);
    count.size = static_cast<std::size_t>(at - count.text);
  }
  return counts;
}();

char* PutCounts(char* at, const std::array<std::int64_t, kActivityDays>& counts) {
  *at++ = '[';
  at = WholeDigits(at, counts[0]);
  for (std::size_t k = 1; k < counts.size(); ++k) {
    const std::int64_t count = counts[k];
    if (count >= 0 && count < static_cast<std::int64_t>(kSmallCounts.size())) {
      const SmallCount& small = kSmallCounts[static_cast<std::size_t>(count)];
      std::memcpy(at, small.text, sizeof small.text);
      at += small.size;
    } else {
      at = PutText(at, ", ");
      at = WholeDigits(at, count);
    }
  }
  *at++ = ']';
  return at;
}

void WriteArea(JsonWriter& json, const AreaResult& area) {
  const AreaStatistics& s = area.statistics;
  const AreaActivity& a = area.activity;
  const AreaFigures& f = area.figures;
  // Two texts as long as the record's fields, escaped (6 bytes a byte at most), the keys,
  // ten numbers of 20 digits, two reals, two dates and the counts fit.
  char text[1536];
  char* at = PutText(text, "{\"file\": ");
  at = PutHostText(at, json.quoter(), area.file, f.plain_file);
  at = PutKey(at, "title");
  at = PutHostText(at, json.quoter(), area.title, f.plain_title);
  at = PutKey(at, "posts");
  at = WholeDigits(at, s.Posts);
  at = PutKey(at, "max_age");
  at = WholeDigits(at, s.MaxAge);
  at = PutKey(at, "min_age");
  at = WholeDigits(at, s.MinAge);
  at = PutKey(at, "average_age");
  at = PutReal(at, f.average_age);
  at = PutKey(at, "flow");
  at = PutReal(at, f.flow);
  at = PutKey(at, "posts_7d");
  at = WholeDigits(at, f.posts_7d);
  at = PutKey(at, "posts_30d");
  at = WholeDigits(at, f.posts_30d);
  at = PutKey(at, "daily_posts");
  at = PutCounts(at, a.daily_posts);
  at = PutKey(at, "newest");
  at = PutDateOrNull(at, f.newest);
  at = PutKey(at, "oldest");
  at = PutDateOrNull(at, f.oldest);
  at = PutKey(at, "undated");
  at = WholeDigits(at, a.undated);
  at = PutKey(at, "dormant");
  at = f.dormant ? PutText(at, "true}") : PutText(at, "false}");
  json.Laid({text, static_cast<std::size_t>(at - text)});
}

}  // namespace

void JsonText(const RunSummary& summary, TextSink& sink) {
  OutputText& out = sink.text();
  JsonWriter json(out);
  json.Open('{');
  json.Key("program").String(summary.program);
  json.Key("version").String(summary.version);
  json.Key("title").HostText(summary.title);
  json.Key("generated").String(IsoDateTime(summary.generated));
  json.Key("node").Whole(summary.node);
  json.Key("network").Open('{');
  json.Key("id").Whole(summary.network_id);
  json.Key("name");
  if (summary.network_name.empty())
    json.Null();
  else
    json.HostText(summary.network_name);
  json.Close('}');
  json.Key("echo_tags").Bool(summary.echo_tags);
  json.Key("order").String(summary.order);
  json.Key("dormant_days").Whole(summary.dormant_days);
  const ActivityTotals& t = summary.totals;
  json.Key("totals").Open('{');
  json.Key("areas").Whole(t.areas);
  json.Key("posts").Whole(t.posts);
  json.Key("posts_7d").Whole(t.posts_7d);
  json.Key("posts_30d").Whole(t.posts_30d);
  json.Key("undated").Whole(t.undated);
  json.Key("dormant").Whole(t.dormant);
  char counts[2 + kActivityDays * 22];
  json.Key("daily_posts")
      .Laid({counts, static_cast<std::size_t>(PutCounts(counts, t.daily_posts) - counts)});
  json.Close('}');
  json.Key("areas").Open('[');
  for (const AreaResult& area : summary.areas) {
    WriteArea(json, area);
    sink.Pause();
  }
  json.Close(']');
  json.Close('}');
  out += '\n';
}

std::string JsonText(const RunSummary& summary) {
  OutputText text;
  TextSink sink(text);
  JsonText(summary, sink);
  return std::string(text);
}

}  // namespace pexor
