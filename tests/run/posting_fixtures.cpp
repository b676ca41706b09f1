/*
 * Builds the inputs of the posting tests as byte strings and runs the binary against temporary
 * hosts. The report and entry builders depend only on their arguments, so a test can compare what
 * lands in the spool byte for byte. The two run helpers go through Host, one cutting a run short
 * and the other timing a whole one.
 */
#include "run/posting_fixtures.hpp"

#include <chrono>
#include <cstdio>

#include "host/message_header.hpp"

namespace pexor::testing {

std::string PendingReportOfSize(std::size_t size) {
  std::string report = "PEXOR Message Flow 7.00.01";
  report.resize(68, ' ');
  report += "14 Jun 2024\r\n\r\n";
  char line[96];
  // Lines are 80 bytes after an 83-byte head, so size 300 gives 83 + 3 * 80 + 2 = 325 bytes.
  for (int n = 1; report.size() + 2 < size; ++n) {
    std::snprintf(line, sizeof line, "Area %-27d   %6d   %6d   %6d   %8.1f   %5.1f\r\n", n, n % 997,
                  n % 89, n % 13, (n % 500) / 10.0, (n % 70) / 10.0);
    report += line;
  }
  return report + "\r\n";
}

std::string ForeignEntry(int number, std::size_t length) {
  MessageHeader header;
  header.FromUser = 7;
  header.ToUser = 1;
  header.FromName = "KEST Mail Door";
  header.ToName = "Sysop";
  header.FromNetwork = 2;
  header.ToNetwork = 1;
  header.Subject = "Bundle " + std::to_string(number);
  header.MessageKind = "EMAIL";
  header.TextLength = static_cast<std::int32_t>(length);
  const MessageHeaderBytes bytes = EncodeMessageHeader(header);
  std::string text;
  while (text.size() < length)
    text += "Bundle " + std::to_string(number) + " line " + std::to_string(text.size()) + "\r\n";
  // The loop may overshoot; the text must match TextLength exactly.
  text.resize(length);
  return std::string(bytes.data(), bytes.size()) + text;
}

int EntriesWithText(const SpoolImage& spool, const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i < spool.entries.size(); ++i) {
    // In a torn spool the last entry is the cut one and never counts.
    const bool whole = spool.whole || i + 1 < spool.entries.size();
    count += whole && spool.entries[i].text == text ? 1 : 0;
  }
  return count;
}

RunResult RunKilledAfter(Host& host, double delay, const std::vector<std::string>& args) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.4f", delay);
  // sh takes the binary as $0 and args as $@; wait passes on the run's own status, or 128 + 9
  // after the kill.
  const std::string script = std::string("\"$0\" \"$@\" & run=$!; sleep ") + seconds +
                             "; kill -KILL $run 2>/dev/null; wait $run";
  std::vector<std::string> argv = {"sh", "-c", script, PEXOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions options;
  options.timeout_seconds = 30;
  return host.RunProgram(argv, options);
}

double SecondsOfARun(const std::vector<std::string>& hostgen_args, const std::string& pending) {
  Host host(hostgen_args);
  if (!pending.empty())
    WriteBytes(host.data_dir() / "PEXOR.REP", pending);
  // Started after the host is built, so only the run is timed; a failed run gives 0.
  const auto start = std::chrono::steady_clock::now();
  if (host.Run(kArgs).exit_status != 0)
    return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace pexor::testing
