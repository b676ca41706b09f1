#include "insight/json_output.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/cp437.hpp"
#include "insight/output_text.hpp"

namespace pexor {

namespace {

// The document is laid out here, one line per field and one per area; every text in
// it is escaped by the JSON library. (Built as a library document, a large host's areas cost more
// than the whole scan may.)
class JsonWriter {
 public:
  // Values nested deeper than this (an area's fields) share one line.
  static constexpr int kLineDepth = 2;

  explicit JsonWriter(std::string& out)
      : out_(out),
        text_(std::string()),
        escaper_(nlohmann::detail::output_adapter<char>(out_), ' ',
                 nlohmann::json::error_handler_t::replace) {}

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
    // One value and one serializer for every text: a large host has thousands.
    text_.get_ref<std::string&>().assign(utf8);
    escaper_.dump(text_, false, false, 0);
  }
  void HostText(std::string_view cp437) {
    // Most titles need neither converting nor escaping: the library would copy them as
    // they are.
    if (IsPlainText(cp437) ||
        (IsPrintableAscii(cp437) && cp437.find_first_of("\"\\") == std::string_view::npos)) {
      Next();
      out_ += '"';
      out_ += cp437;
      out_ += '"';
      return;
    }
    String(Cp437ToUtf8(cp437));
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
  // Values laid out by the caller, ", " and keys included, after the last value.
  void Laid(std::string_view text) {
    out_ += text;
    first_ = false;
  }
  // Counts by day on one line.
  void Counts(const std::array<std::int64_t, kActivityDays>& counts) {
    Next();
    // Built in a buffer of its own and appended once: every area has one.
    char text[2 + kActivityDays * 22];
    char* at = text;
    *at++ = '[';
    for (std::size_t k = 0; k < counts.size(); ++k) {
      if (k > 0) {
        *at++ = ',';
        *at++ = ' ';
      }
      at = WholeDigits(at, counts[k]);
    }
    *at++ = ']';
    out_.append(text, at);
  }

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

  std::string& out_;
  nlohmann::json text_;
  nlohmann::detail::serializer<nlohmann::json> escaper_;
  int depth_ = 0;
  bool first_ = true;
  bool keyed_ = false;
};

// An area's figures after its texts, laid out in one buffer as the writer would: an
// area is one line, and a large host has thousands.
class AreaTail {
 public:
  // The names and the other constant pieces are literals, each copied by a few moves.
  template <std::size_t N>
  void Key(const char (&name)[N]) {
    Put(", \"");
    Put(name);
    Put("\": ");
  }
  void Whole(std::int64_t value) { at_ = WholeDigits(at_, value); }
  void Real(const RealTexts& value) {
    const std::string_view exact = value.exact.View();
    Put(exact);
    // Written as a real, so that readers do not take it for a whole number.
    if (std::none_of(exact.begin(), exact.end(), [](char c) { return c == '.' || c == 'e'; }))
      Put(".0");
  }
  void DateOrNull(const ShortText& date) {
    if (date.Empty()) {
      Put("null");
      return;
    }
    *at_++ = '"';
    Put(date.View());
    *at_++ = '"';
  }
  void Counts(const std::array<std::int64_t, kActivityDays>& counts) {
    *at_++ = '[';
    at_ = WholeDigits(at_, counts[0]);
    for (std::size_t k = 1; k < counts.size(); ++k) {
      Put(", ");
      at_ = WholeDigits(at_, counts[k]);
    }
    *at_++ = ']';
  }
  template <std::size_t N>
  void Put(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }
  void Put(std::string_view text) { at_ += text.copy(at_, text.size()); }
  std::string_view Text() const { return {text_, static_cast<std::size_t>(at_ - text_)}; }

 private:
  // Keys, ten numbers of 20 digits, two reals, two dates and the counts fit.
  char text_[1024];
  char* at_ = text_;
};

void WriteArea(JsonWriter& json, const AreaResult& area) {
  const AreaStatistics& s = area.statistics;
  const AreaActivity& a = area.activity;
  const AreaFigures& f = area.figures;
  json.Open('{');
  json.Key("file").HostText(area.file);
  json.Key("title").HostText(area.title);
  AreaTail tail;
  tail.Key("posts");
  tail.Whole(s.Posts);
  tail.Key("max_age");
  tail.Whole(s.MaxAge);
  tail.Key("min_age");
  tail.Whole(s.MinAge);
  tail.Key("average_age");
  tail.Real(f.average_age);
  tail.Key("flow");
  tail.Real(f.flow);
  tail.Key("posts_7d");
  tail.Whole(f.posts_7d);
  tail.Key("posts_30d");
  tail.Whole(f.posts_30d);
  tail.Key("daily_posts");
  tail.Counts(a.daily_posts);
  tail.Key("newest");
  tail.DateOrNull(f.newest);
  tail.Key("oldest");
  tail.DateOrNull(f.oldest);
  tail.Key("undated");
  tail.Whole(a.undated);
  tail.Key("dormant");
  if (f.dormant)
    tail.Put("true");
  else
    tail.Put("false");
  json.Laid(tail.Text());
  json.Close('}');
}

}  // namespace

void JsonText(const RunSummary& summary, std::string& out) {
  out.clear();
  out.reserve(1024 + summary.areas.size() * 640);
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
  json.Key("daily_posts").Counts(t.daily_posts);
  json.Close('}');
  json.Key("areas").Open('[');
  for (const AreaResult& area : summary.areas)
    WriteArea(json, area);
  json.Close(']');
  json.Close('}');
  out += '\n';
}

std::string JsonText(const RunSummary& summary) {
  std::string text;
  JsonText(summary, text);
  return text;
}

}  // namespace pexor
