/*
 * Writes two files into the data directory: a short daily report with fixed figures, and a network
 * spool filled with generated mail up to an exact byte count. Both functions dereference their
 * optional setting without a check, so the caller must call each only when its option was given.
 * The spool's content depends on the seed, the requested size, the sysop name and today's date.
 */
#include "posting_files.hpp"

#include <cstdio>
#include <string>

#include "common/dates.hpp"
#include "file_output.hpp"
#include "host/message_header.hpp"
#include "host/program_identity.hpp"
#include "random_source.hpp"
#include "sample_text.hpp"

namespace pexor::hostgen {

namespace {

// Mixed into the seed so the spool has its own sequence; another number would change its content
// for every seed.
constexpr std::uint64_t kSpoolStream = 4;
constexpr std::size_t kTitleColumns = 68;

// Pads with blanks or cuts, so the result is exactly width characters.
std::string FitTo(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string ShortDate(const LocalDateTime& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %04d", date.day, MonthAbbreviation(date.month).c_str(),
                date.year);
  return text;
}

}  // namespace

void WritePendingReport(const HostgenOptions& options, const HostLayout& layout) {
  const std::string title = std::string(kProgramTitle) + " " + std::string(kProgramVersion);
  std::string report = FitTo(title, kTitleColumns) + ShortDate(*options.pending_report) + "\r\n";
  // The rule is as long as the title, and the padding puts the time under the date.
  report += FitTo(std::string(title.size(), '='), kTitleColumns) + "09:30:00 am\r\n\r\n\r\n";
  const struct {
    const char* title;
    int posts, max_age, min_age;
    double average, flow;
  } lines[] = {{"General Chat", 120, 45, 0, 12.3, 9.7},
               {"Sysop Corner", 14, 30, 2, 11.5, 1.2},
               {"Games and Doors", 3, 6, 2, 4.0, 0.8}};
  for (const auto& line : lines) {
    char text[128];
    // With these rows a line is 80 characters including the line end, well inside the buffer. The
    // width 32 pads a title but would not cut a longer one.
    std::snprintf(text, sizeof text, "%-32s   %6d   %6d   %6d   %8.1f   %5.1f\r\n", line.title,
                  line.posts, line.max_age, line.min_age, line.average, line.flow);
    report += text;
  }
  report += "\r\n";
  WriteWholeFile(
      layout.data_dir() / (std::string(kProgramShortName) + std::string(kDailyReportExtension)),
      report);
}

void WriteSpool(const HostgenOptions& options, const HostLayout& layout) {
  RandomSource random(options.seed, kSpoolStream);
  OutputFile spool(layout.data_dir() / kNetworkSpoolFile);
  std::uint64_t left = *options.spool_bytes;
  // Before each round left is 0 or at least one header, which keeps the subtractions below from
  // wrapping. A size of 0 writes no entry.
  for (int entry = 1; left > 0; ++entry) {
    std::uint64_t text_length = static_cast<std::uint64_t>(random.Between(100, 2000));
    // The last entry takes whatever would be too little for another header.
    if (left - kMessageHeaderSize < text_length + kMessageHeaderSize) {
      text_length = left - kMessageHeaderSize;
    }
    MessageHeader h;
    h.FromUser = 1;
    h.ToUser = 1;
    h.FromName = "KEST Mail Door";
    h.ToName = options.sysop;
    h.FromNetwork = 1;
    h.ToNetwork = 1;
    h.PostedTime = PostedTimeNow(options.today);
    h.RandomTag = static_cast<std::int32_t>(random.Between(0, 999'999'999));
    h.Subject = "Outbound bundle " + std::to_string(entry);
    h.PostedDateText = PostedDateTextNow(options.today);
    h.MessageKind = "EMAIL";
    h.TextLength = static_cast<std::int32_t>(text_length);
    h.OriginNetwork = 1;
    const MessageHeaderBytes header = EncodeMessageHeader(h);
    spool.Write(std::string_view(header.data(), header.size()));
    std::string text;
    while (text.size() < text_length) {
      text +=
          "Entry " + std::to_string(entry) + ": " + std::string(random.Pick(Subjects())) + "\r\n";
    }
    // Whole lines overshoot the length, so the last is cut, possibly in mid-word, to match
    // TextLength and the count subtracted from left.
    text.resize(text_length);
    spool.Write(text);
    left -= kMessageHeaderSize + text_length;
  }
  spool.Close();
}

}  // namespace pexor::hostgen
