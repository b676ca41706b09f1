/*
 * Turns the argument strings into a HostgenOptions, or throws UsageError at the first thing that
 * does not fit. ParseHostgenOptions walks the arguments once and passes numbers, dates, sizes and
 * ranges to small converters, which either return a value within bounds or end in Fail, whose
 * message names the option, the expected form and the text received. A repeated option overwrites
 * its earlier value. Conditions between two options are tested after the loop, so the order of the
 * arguments does not matter there. Nothing here touches the disk.
 */
#include "hostgen_options.hpp"

#include <charconv>
#include <chrono>
#include <limits>

namespace pexor::hostgen {

namespace {

constexpr int kMaxAreas = 9999;  // the area file names carry up to four digits
constexpr std::int64_t kMaxMessagesPerArea = 100'000'000;
// Limits --max-age, and --ages in both directions, from -100000 to 100000.
constexpr int kMaxAgeDays = 100'000;
constexpr int kMaxNetworks = 999;
constexpr int kMaxUsers = 100'000;
// WriteSpool subtracts a header's size from an unsigned count of bytes left, so a smaller nonzero
// size would wrap around there. Keep it in step with kMessageHeaderSize.
constexpr std::uint64_t kSpoolEntryMinimum = 582;

// Defaults and limits are typed into this text by hand, so a change to HostgenOptions or to the
// constants above has to be repeated here. The raw string keeps the backslashes of C:\BBS as they
// are, and would end early at a closing parenthesis directly followed by a quotation mark.
constexpr std::string_view kHelp =
    R"(Usage: pexor-hostgen --out DIR [options]

Writes a complete sample host tree into DIR: the main directory DIR/BBS (syspaths.cfg,
main.cfg, database.cfg), DIR/BBS/DATA (networks.lst, net.N, USERFILE.DAT, and on request
PEXOR.REP and LOCAL.NET), DIR/BBS/MSGS (message bases and .NET files), DIR/BBS/WORK and
the network directories. With DOS slots the report directory is C:\BBS and drive C: is
DIR. The last line printed is PEXOR_DRIVE_C=<absolute DIR>. DIR/BBS must not exist yet.

Options (a value may follow as the next argument or after "="):
  --out DIR               where to write the tree (required)
  --today YYYY-MM-DD      the day ages are counted back from (default 2024-06-15)
  --areas N               number of message areas, 0 to 9999 (default 24)
  --messages N|MIN-MAX    messages per area (default 10-200)
  --total-size BYTES      spread this many bytes of message bases evenly over the areas,
                          in place of --messages (areas given --ages keep their own);
                          K, M and G suffixes count in 1024s
  --max-age DAYS          ordinary ages run from 0 to DAYS (default 120)
  --future-share F        share of messages posted 1 to 30 days after today (default 0.02)
  --old-share F           share posted more than 1500 days (and more than DAYS) ago
                          (default 0.02)
  --networks N            networks 1 to N in networks.lst, each with net.N, and echo tags
                          for them in the areas' .NET files (default 2)
  --seed S                seed of everything random (default 1)
  --slots dos|bare|native the form of the directory slots: C:\BBS\..., \BBS\... or
                          absolute host paths (default dos)
  --mixed-case            area file names in mixed case in database.cfg and in another
                          case on disk
  --ages AREA=A,B,...     the exact ages in days of area AREA's messages, in record order
                          (negative: in the future; nothing after "=": an empty base);
                          may be repeated
  --pending-report DATE   write a pending daily report PEXOR.REP begun on DATE (YYYY-MM-DD)
  --spool BYTES           write an existing network spool LOCAL.NET of exactly BYTES bytes
                          (0, or at least 582)
  --users N               records in USERFILE.DAT, user 1 the sysop; 0 writes no user file
                          (default 5)
  --sysop NAME            the sysop's name in user record 1 (default "Morgan Vale")
  --help                  show this text

Area n is named after topic (n - 1) modulo the topic list, followed by n, for example
CHAT1; every area's content depends only on the seed, its number and the options.
Exit status: 0 done, 1 a file could not be written, 2 a usage error.
)";

// Accepts the text only if from_chars consumes it to the end: "12x", " 12" and "+12" give nullopt,
// as does a number too large for T. A minus sign passes only for signed types, so "-1" is refused
// as std::uint64_t.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || text.empty())
    return std::nullopt;
  return value;
}

// Being noreturn lets the converters end in this call without a return value, and lets them
// dereference their optionals after the test that leads here.
[[noreturn]] void Fail(std::string_view option, std::string_view expected, std::string_view got) {
  throw UsageError(std::string(option) + ": expected " + std::string(expected) + ", got '" +
                   std::string(got) + "'");
}

// Both bounds are inclusive. Callers name T explicitly, so plain literals such as 0 convert to it
// instead of confusing the deduction.
template <typename T>
T NumberIn(std::string_view option, std::string_view text, T low, T high) {
  const std::optional<T> value = WholeNumber<T>(text);
  if (!value || *value < low || *value > high) {
    Fail(option, "a whole number from " + std::to_string(low) + " to " + std::to_string(high),
         text);
  }
  return *value;
}

double Share(std::string_view option, std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The range test is written as a negated "inside" test because from_chars also reads "nan", for
  // which every ordered comparison is false; testing for "outside" would let it through.
  if (text.empty() || ec != std::errc{} || ptr != end || !(value >= 0.0 && value <= 1.0)) {
    Fail(option, "a fraction from 0 to 1", text);
  }
  return value;
}

// Reads the fixed columns of YYYY-MM-DD and returns noon of that day.
LocalDateTime Date(std::string_view option, std::string_view text) {
  using namespace std::chrono;
  // Any length other than 10 yields nullopt for all three parts, so the condition below stops
  // before it reads text[4] and text[7].
  const auto part = [&](std::size_t at, std::size_t size) {
    return text.size() == 10 ? WholeNumber<int>(text.substr(at, size)) : std::nullopt;
  };
  const auto y = part(0, 4);
  const auto m = part(5, 2);
  const auto d = part(8, 2);
  // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
  if (!y || !m || !d || text[4] != '-' || text[7] != '-' || *y < 1900 ||
      !year_month_day(year(*y), month(static_cast<unsigned>(*m)), day(static_cast<unsigned>(*d)))
           .ok()) {
    Fail(option, "a date YYYY-MM-DD from 1900 on", text);
  }
  return LocalDateTime{*y, *m, *d, 12, 0, 0};
}

// Reads a byte count with an optional K, M or G suffix: "10M" is 10 * 1048576 = 10485760. A suffix
// alone leaves no digits and is refused.
std::uint64_t Size(std::string_view option, std::string_view text) {
  std::uint64_t unit = 1;
  std::string_view digits = text;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'K':
      case 'k':
        unit = 1ULL << 10;
        break;
      case 'M':
      case 'm':
        unit = 1ULL << 20;
        break;
      case 'G':
      case 'g':
        unit = 1ULL << 30;
        break;
      default:
        break;
    }
    if (unit != 1)
      digits.remove_suffix(1);
  }
  constexpr std::uint64_t kLimit = 1ULL << 40;
  const std::optional<std::uint64_t> value = WholeNumber<std::uint64_t>(digits);
  // Dividing the limit instead of multiplying the value keeps the test itself from overflowing.
  // For G the quotient is 1024, so "1024G" passes and "1025G" fails.
  if (!value || *value > kLimit / unit)
    Fail(option, "a size in bytes up to 1024G", text);
  return *value * unit;
}

// A single number serves as both ends, so "50" sets 50 and 50, while "10-200" is split at the
// first dash. "-5" is refused because nothing stands before its dash. Both fields are set
// together, after the checks, so min_messages never exceeds max_messages.
void MessageRange(HostgenOptions& options, std::string_view option, std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::string_view low = text.substr(0, dash);
  const std::string_view high = dash == std::string_view::npos ? low : text.substr(dash + 1);
  const auto min = WholeNumber<std::int64_t>(low);
  const auto max = WholeNumber<std::int64_t>(high);
  if (!min || !max || *min < 0 || *min > *max || *max > kMaxMessagesPerArea) {
    Fail(option, "N or MIN-MAX with 0 <= MIN <= MAX <= " + std::to_string(kMaxMessagesPerArea),
         text);
  }
  options.min_messages = *min;
  options.max_messages = *max;
}

// "3=5,-2,0" stores the ages 5, -2 and 0 for area 3, and "3=" stores an empty list, which differs
// from having no entry for the area. Whether the area exists can only be judged once --areas is
// final, so that check is left to ParseHostgenOptions.
void ExactAges(HostgenOptions& options, std::string_view option, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos)
    Fail(option, "AREA=A,B,...", text);
  const int area = NumberIn<int>(option, text.substr(0, equals), 1, kMaxAreas);
  std::vector<int> ages;
  std::string_view list = text.substr(equals + 1);
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    ages.push_back(NumberIn<int>(option, list.substr(0, comma), -kMaxAgeDays, kMaxAgeDays));
    // Without a further comma the list becomes empty and the loop ends; adding 1 to npos would
    // wrap to 0 and read the same item again.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  // Assignment replaces the list, so a second --ages for the same area discards the first instead
  // of extending it.
  options.exact_ages[area] = std::move(ages);
}

SlotStyle Slots(std::string_view option, std::string_view text) {
  if (text == "dos")
    return SlotStyle::kDos;
  if (text == "bare")
    return SlotStyle::kBare;
  if (text == "native")
    return SlotStyle::kNative;
  Fail(option, "dos, bare or native", text);
}

}  // namespace

std::string_view HostgenHelp() {
  return kHelp;
}

HostgenOptions ParseHostgenOptions(const std::vector<std::string>& args) {
  HostgenOptions options;
  bool have_out = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Parsing goes on after --help, so a bad argument further along still throws.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    // The two flags are compared whole, before any value is looked for, so that they do not
    // swallow the next argument. With "=" attached they do not match and end up as unknown
    // options.
    if (arg == "--mixed-case") {
      options.mixed_case = true;
      continue;
    }
    if (arg.substr(0, 2) != "--")
      throw UsageError("unexpected argument '" + args[i] + "'");
    std::string_view name = arg;
    std::string_view value;
    // Only the first "=" separates name from value: "--ages=3=1,2" gives "--ages" and "3=1,2". The
    // views point into args, which outlives the loop.
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The increment consumes the value, so the loop does not meet it again as an option. It is
      // taken whatever it looks like, leading dashes included.
      value = args[++i];
    } else {
      throw UsageError(std::string(name) + ": a value must follow");
    }
    if (name == "--out") {
      if (value.empty())
        Fail(name, "a directory", value);
      options.out = std::string(value);
      have_out = true;
    } else if (name == "--today") {
      options.today = Date(name, value);
    } else if (name == "--areas") {
      options.areas = NumberIn<int>(name, value, 0, kMaxAreas);
    } else if (name == "--messages") {
      MessageRange(options, name, value);
    } else if (name == "--total-size") {
      options.total_size = Size(name, value);
    } else if (name == "--max-age") {
      options.max_age = NumberIn<int>(name, value, 0, kMaxAgeDays);
    } else if (name == "--future-share") {
      options.future_share = Share(name, value);
    } else if (name == "--old-share") {
      options.old_share = Share(name, value);
    } else if (name == "--networks") {
      options.networks = NumberIn<int>(name, value, 0, kMaxNetworks);
    } else if (name == "--seed") {
      options.seed =
          NumberIn<std::uint64_t>(name, value, 0, std::numeric_limits<std::uint64_t>::max());
    } else if (name == "--slots") {
      options.slots = Slots(name, value);
    } else if (name == "--ages") {
      ExactAges(options, name, value);
    } else if (name == "--pending-report") {
      options.pending_report = Date(name, value);
    } else if (name == "--spool") {
      options.spool_bytes = Size(name, value);
      // The test applies to the size after its suffix: "1K" is 1024 and passes, 581 does not, and
      // 0 asks for an empty spool.
      if (*options.spool_bytes != 0 && *options.spool_bytes < kSpoolEntryMinimum) {
        Fail(name, "0 or at least 582 bytes (one whole header)", value);
      }
    } else if (name == "--users") {
      options.users = NumberIn<int>(name, value, 0, kMaxUsers);
    } else if (name == "--sysop") {
      // Any text is accepted, including the empty one from "--sysop=".
      options.sysop = std::string(value);
    } else {
      throw UsageError("unknown option '" + std::string(name) + "' (see --help)");
    }
  }
  // Help is wanted even without --out, so the required option and the combined checks are skipped;
  // the other fields may then not fit together.
  if (options.help)
    return options;
  if (!have_out)
    throw UsageError("--out DIR is required (see --help)");
  // Defaults count too: --future-share 0.99 alone meets the default old share of 0.02 and is
  // refused at 1.01.
  if (options.future_share + options.old_share > 1.0) {
    throw UsageError("--future-share and --old-share together exceed 1");
  }
  // The map is sorted by area number, so its last key is the highest and checking that one covers
  // the rest.
  if (!options.exact_ages.empty() && options.exact_ages.rbegin()->first > options.areas) {
    throw UsageError("--ages names area " + std::to_string(options.exact_ages.rbegin()->first) +
                     " but there are only " + std::to_string(options.areas) + " areas");
  }
  if (options.total_size && options.areas == 0) {
    throw UsageError("--total-size needs at least one area");
  }
  return options;
}

}  // namespace pexor::hostgen
