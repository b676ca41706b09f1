/*
 * Writes a whole sample host in one pass: directories, configuration, networks, users, then the
 * areas and the optional extra files. WriteHost refuses an existing main directory before it
 * creates anything, and makes the directories first because the writers only open files in them.
 * The message counts of all areas are settled together, since a total size has to be shared out
 * among them. Each area then adds its record to the list and writes its own files. A step that
 * fails throws and leaves the earlier files in place.
 */
#include "host_writer.hpp"

#include <cstdio>
#include <system_error>
#include <vector>

#include "area_writer.hpp"
#include "file_output.hpp"
#include "host/record_fields.hpp"
#include "host/system_paths.hpp"
#include "host/user_record.hpp"
#include "host_layout.hpp"
#include "posting_files.hpp"
#include "random_source.hpp"
#include "sample_text.hpp"

namespace pexor::hostgen {

namespace {

// Streams of the random source outside the areas (areas use their number << 8).
constexpr std::uint64_t kMainConfigStream = 1;
constexpr std::uint64_t kUserStream = 2;
constexpr std::uint64_t kNetworkStream = 3;

// Creates missing parents too, and a directory that is already there is no error. The error code
// form lets a failure be reported as WriteError, like a failed file.
void MakeDirectory(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error)
    throw WriteError("cannot create " + dir.string() + ": " + error.message());
}

// The length comes from the array, not from a terminator, so zero bytes inside a record are kept.
std::string Bytes(const auto& array) {
  return std::string(array.begin(), array.end());
}

void WriteSystemPaths(const HostLayout& layout) {
  SystemPaths paths;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    paths.StoreSlot(slot, layout.SlotText(slot));
  WriteWholeFile(layout.main_dir() / kSystemPathsFile, Bytes(paths.bytes()));
}

void WriteMainConfig(const HostgenOptions& options, const HostLayout& layout) {
  RandomSource random(options.seed, kMainConfigStream);
  MainConfig config;
  const std::string head = FixedText("KEST Sample Host", 40) + FixedText(options.sysop, 40);
  for (std::size_t i = 0; i < config.bytes.size(); ++i) {
    // The two fixed texts fill the front; random bytes are drawn only for the positions after
    // them.
    config.bytes[i] = i < head.size() ? head[i] : static_cast<char>(random.Between(0, 255));
  }
  WriteWholeFile(layout.main_dir() / kMainConfigFile, Bytes(config.bytes));
}

void WriteNetworks(const HostgenOptions& options, const HostLayout& layout) {
  RandomSource random(options.seed, kNetworkStream);
  std::string list;
  for (int n = 1; n <= options.networks; ++n) {
    list += std::to_string(n) + "," + std::to_string(n) + "," + NetworkName(n) + "\r\n";
    const std::string system_id = std::to_string(n) + ":" + std::to_string(random.Between(1, 999)) +
                                  "/" + std::to_string(random.Between(1, 99));
    // Network 3 gets a file "net.3" with its system id, such as "3:417/25", and the directory in
    // the style of the slots. The directory itself is made at its real path below.
    WriteWholeFile(layout.data_dir() / (std::string(kNetworkFilePrefix) + std::to_string(n)),
                   "systemid=" + system_id + "\r\nnetdir=" + layout.NetworkDirText(n) + "\r\n");
    MakeDirectory(layout.network_dir(n));
  }
  // Written even when there are no networks, as an empty list.
  WriteWholeFile(layout.data_dir() / kNetworkListFile, list);
}

void WriteUsers(const HostgenOptions& options, const HostLayout& layout) {
  // A host without users gets no user file at all.
  if (options.users == 0)
    return;
  RandomSource random(options.seed, kUserStream);
  const auto people = PeopleNames();
  OutputFile file(layout.data_dir() / kUserFile);
  for (int n = 1; n <= options.users; ++n) {
    UserRecord user;
    if (n == 1) {
      user.UserName = options.sysop;
    } else {
      // The first user is the sysop, so the names start at index 1. With 20 names, user 21 wraps
      // to index 0 and becomes that name followed by " 21"; the number keeps repeated names apart.
      user.UserName = people[static_cast<std::size_t>(n - 1) % people.size()];
      if (n > static_cast<int>(people.size()))
        user.UserName += ' ' + std::to_string(n);
    }
    const std::string alias = FixedText("user" + std::to_string(n), 40);
    std::copy(alias.begin(), alias.end(), user.host_data_before_name.begin());
    for (std::size_t i = 0; i < 16; ++i) {
      user.host_data_after_name[i] = static_cast<char>(random.Between(0, 255));
    }
    file.Write(Bytes(EncodeUserRecord(user)));
  }
  file.Close();
}

// Even spread of a byte total: every area gets the mean, pairs of areas trade a few
// records so the counts vary while the total stays exact.
std::vector<std::int64_t> MessageCounts(const HostgenOptions& options) {
  // Needs at least one area, since the total is divided by their number. Stream 0 is used here
  // alone: the streams above are 1 to 3 and those of the areas start higher.
  std::vector<std::int64_t> counts(static_cast<std::size_t>(options.areas));
  if (options.total_size) {
    // Only whole records count: 1,000,000 bytes give 1718 records, or 999,876 bytes. Four areas
    // then get a mean of 429 with 2 left over, so the counts start as 430, 430, 429 and 429.
    const auto records = static_cast<std::int64_t>(*options.total_size / 582);
    const std::int64_t mean = records / options.areas;
    std::int64_t rest = records % options.areas;
    RandomSource random(options.seed, 0);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] = mean + (rest > 0 ? 1 : 0);
      if (rest > 0)
        --rest;
    }
    for (std::size_t i = 0; i + 1 < counts.size(); i += 2) {
      // At most half of the smaller count moves, so none turns negative: from 430 and 430 the
      // extreme is 645 and 215. With an odd number of areas the last one keeps its count.
      const std::int64_t shift = random.Between(0, std::min(counts[i], counts[i + 1]) / 2);
      counts[i] += shift;
      counts[i + 1] -= shift;
    }
    return counts;
  }
  RandomSource random(options.seed, 0);
  for (std::int64_t& count : counts) {
    count = random.Between(options.min_messages, options.max_messages);
  }
  return counts;
}

}  // namespace

HostSummary WriteHost(const HostgenOptions& options) {
  const HostLayout layout(options.out, options.slots);
  // A missing directory is the normal case and sets no error; the code is set when the check
  // itself fails, as when a parent may not be searched.
  std::error_code error;
  const bool exists = std::filesystem::exists(layout.main_dir(), error);
  if (error)
    throw WriteError("cannot examine " + layout.main_dir().string() + ": " + error.message());
  if (exists) {
    throw UsageError(layout.main_dir().string() +
                     " already exists; choose a new or empty directory for --out");
  }
  for (const auto& dir : {layout.main_dir(), layout.data_dir(), layout.message_dir(),
                          layout.work_dir(), layout.net_dir()}) {
    MakeDirectory(dir);
  }

  WriteSystemPaths(layout);
  WriteMainConfig(options, layout);
  WriteNetworks(options, layout);
  WriteUsers(options, layout);

  HostSummary summary;
  summary.drive = layout.drive();
  summary.main_dir = layout.main_dir();
  summary.areas = options.areas;
  const std::vector<std::int64_t> counts = MessageCounts(options);
  // Stays open across the loop, so the records follow one another in area order and area n is the
  // n-th record.
  OutputFile area_list(layout.main_dir() / kAreaListFile);
  for (int n = 1; n <= options.areas; ++n) {
    const AreaPlan plan = PlanArea(options, n, counts[static_cast<std::size_t>(n - 1)]);
    area_list.Write(Bytes(EncodeAreaRecord(AreaRecordOf(options, plan))));
    const AreaWritten written = WriteArea(options, layout, plan);
    // Taken from what was written, not from counts, because exact ages can replace an area's
    // count.
    summary.messages += written.messages;
    summary.base_bytes += written.bytes;
  }
  // Closed explicitly so that a failure to flush the last records is reported before the optional
  // files are written.
  area_list.Close();

  if (options.pending_report)
    WritePendingReport(options, layout);
  if (options.spool_bytes)
    WriteSpool(options, layout);
  return summary;
}

}  // namespace pexor::hostgen
