#include "report/report_area.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "common/open_file.hpp"
#include "console/echo_line.hpp"
#include "console/progress_bar.hpp"
#include "host/area_list.hpp"
#include "host/message_header.hpp"
#include "host/system_config.hpp"
#include "report/area_line.hpp"
#include "report/area_statistics.hpp"
#include "report/progress_steps.hpp"

namespace pexor {

std::string MessageBaseName(std::string_view message_dir, const AreaRecord& area) {
  std::string name;
  const std::string file = AreaBaseName(area);
  name.reserve(message_dir.size() + file.size() + 5);
  name.append(message_dir).append("\\").append(file).append(".DAT");
  return name;
}

std::string MessageBaseName(const Run& run, const AreaRecord& area) {
  return MessageBaseName(SlotPath(run.system_paths, kMessageDirSlot), area);
}

namespace {

// Apart from the scan's loop, so that the loop without an observer compiles as it
// would alone.
[[gnu::noinline]] void CountWithActivity(AreaStatistics& statistics, AreaObserver& observer,
                                         std::span<const std::int32_t> posted_times,
                                         std::int32_t today) {
  // The recent activity comes from the same days, in the same pass; the figures are
  // kept in a local, so that the increments of the bins do not send them through memory.
  AreaStatistics figures = statistics;
  RecentTally tally;
  tally.CountBlock(posted_times, today,
                   [&figures](std::int64_t days) { figures.Count(CountedAge(days)); });
  statistics = figures;
  observer.CountBlock(tally, static_cast<std::int64_t>(posted_times.size()), today);
}

}  // namespace

void ReportArea(Run& run, std::int64_t record_number, ScanState& scan) {
  ScanBlock& block = scan.block;
  scan.read_ahead.Before(run, record_number);
  AreaRecord area = ReadAreaRecord(run, record_number);
  if (!SelectAreaForReport(run, area))
    return;

  if (!scan.message_dir)
    scan.message_dir = SlotPath(run.system_paths, kMessageDirSlot);
  const std::string base = MessageBaseName(*scan.message_dir, area);
  OpenFile(run.channels, base, kModeRandom, kAccessRead, kMessageBaseChannel,
           static_cast<std::int32_t>(kMessageHeaderSize));
  // The open has just looked at the file: its length then is the base's length.
  const std::int64_t length = run.channels.OpenedLength(kMessageBaseChannel);
  const std::int64_t count = MessageHeaderCount(length);

  AreaObserver* const observer = scan.observer;
  if (observer)
    observer->BeginArea();
  AreaStatistics statistics;
  std::array<std::int32_t, ScanBlock::kRecords> posted;
  const bool every_step = run.console.ShowsCells();
  bool painted = false;
  for (std::int64_t first = 0; first < count; first += ScanBlock::kRecords) {
    const std::int64_t records = std::min(ScanBlock::kRecords, count - first);
    const std::size_t wanted = static_cast<std::size_t>(records) * kMessageHeaderSize;
    const std::int64_t offset = first * static_cast<std::int64_t>(kMessageHeaderSize);
    std::size_t got = 0;
    if (scan.read_ahead.Enabled()) {
      // What the page cache holds needs no wait; a read that would wait tells the
      // read-ahead that the cache is cold.
      got = run.channels.ReadCachedAt(kMessageBaseChannel, offset, block.data(), wanted);
      if (got < wanted)
        scan.read_ahead.NoteWait();
    }
    if (got < wanted) {
      got += run.channels.ReadAt(kMessageBaseChannel, offset + static_cast<std::int64_t>(got),
                                 block.data() + got, wanted - got);
    }
    // A base that shrank while it was read reads as zero bytes past its new end.
    std::fill(block.data() + got, block.data() + wanted, '\0');
    // The date is looked at once per block: a run over midnight counts later
    // messages with the new day.
    const std::int32_t today = scan.days.Of(run.clock());
    // The block is in memory already: its records are read in one go, so the bar of
    // its last record stands for the bars of all of them, which follow each other far
    // faster than any frame (thousands of progress calls per frame cost a terminal run
    // a tenth of its time). Where nobody sees cells, the bar of the last block is wiped
    // straight after, so it is not drawn at all.
    const std::int64_t last = first + records;
    if (every_step || last < count) {
      ShowProgress(run.console, ScanPercentage(last, count));
      painted = true;
    }
    // The times are gathered first: a loop of loads alone keeps many cache misses in
    // flight, where one that works out each age waits on them nearly one by one.
    for (std::int64_t r = 0; r < records; ++r) {
      const std::string_view record(
          block.data() + r * static_cast<std::int64_t>(kMessageHeaderSize), kMessageHeaderSize);
      posted[static_cast<std::size_t>(r)] = PostedTimeOf(record);
    }
    if (observer) {
      CountWithActivity(
          statistics, *observer,
          std::span<const std::int32_t>(posted.data(), static_cast<std::size_t>(records)), today);
    } else {
      for (std::int64_t r = 0; r < records; ++r) {
        statistics.Count(MessageAge(posted[static_cast<std::size_t>(r)], today));
      }
    }
  }
  // Unseen, a row wiped at the end of the last area and not painted since is wiped
  // still: only area lines came in between, and they scroll above it.
  if (every_step || painted || !scan.progress_row_wiped)
    ShowProgress(run.console, -1.0f);
  scan.progress_row_wiped = !every_step;

  statistics.Finish(length);
  if (statistics.Posts > 0) {
    const std::string line = AreaLine(area.AreaTitle, statistics);
    EchoLine(run.console, run.channels, line, kUnsortedLineChannel);
    if (observer)
      observer->AreaReported(area, statistics, line);
  }
  run.channels.Close(kMessageBaseChannel);
}

}  // namespace pexor
