/*
 * Hints to the system which message bases the scan will soon reach. Before moves a cursor, next_,
 * across the window and passes each area to Hint, which takes its record from Record's buffer and
 * resolves its base name. The outcome of the hints feeds back into active_, so a run of cached
 * bases ends the hinting until NoteWait turns it on again.
 */
#include "report/base_read_ahead.hpp"

#include <algorithm>

#include "host/area_list.hpp"
#include "host/area_record.hpp"
#include "platform/file_entries.hpp"
#include "platform/read_ahead.hpp"
#include "report/report_area.hpp"

namespace pexor {

namespace {

// Area records fetched per read of the list.
constexpr std::int64_t kRecordsPerRead = 256;

}  // namespace

std::int64_t ReadAheadWindow(const std::optional<std::string>& value) {
  if (!value || value->empty() ||
      !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return kDefaultReadAhead;
  }
  std::int64_t window = 0;
  // Capping at each digit keeps a long number from overflowing: 5000 goes 5, 50, 500, then 1024.
  for (const char digit : *value)
    window = std::min(window * 10 + (digit - '0'), kMostReadAhead);
  return window;
}

BaseReadAhead::BaseReadAhead(std::int64_t window, std::int64_t area_count)
    : window_(std::max<std::int64_t>(window, 0)), area_count_(area_count) {}

void BaseReadAhead::Before(Run& run, std::int64_t record_number) {
  if (!Enabled()) {
    return;
  }
  // Areas the scan passed while hinting was off are skipped. With a window of 32, record 5 then
  // hints up to 37, or to the last area.
  next_ = std::max(next_, record_number);
  const std::int64_t last = std::min(record_number + window_, area_count_);
  while (active_ && next_ <= last) {
    Hint(run, next_++);
  }
}

std::optional<std::string_view> BaseReadAhead::Record(Run& run, std::int64_t record_number) {
  const std::int64_t size = static_cast<std::int64_t>(kAreaRecordSize);
  // The view returned points into records_, so it holds only until the next refill.
  if (record_number < records_first_ || record_number >= records_first_ + records_held_) {
    records_.resize(static_cast<std::size_t>(kRecordsPerRead * size));
    records_first_ = record_number;
    // Dividing by the record size drops a partial record at the list's end.
    records_held_ =
        static_cast<std::int64_t>(run.channels.ReadAt(kAreaListChannel, (record_number - 1) * size,
                                                      records_.data(), records_.size())) /
        size;
    if (records_held_ == 0)
      return std::nullopt;
  }
  return std::string_view(
      records_.data() + static_cast<std::size_t>((record_number - records_first_) * size),
      kAreaRecordSize);
}

void BaseReadAhead::Hint(Run& run, std::int64_t record_number) {
  const std::optional<std::string_view> record = Record(run, record_number);
  if (!record)
    return;
  const AreaRecord area = DecodeAreaRecord(*record);
  DosNames& names = run.channels.Names();
  if (run.echo_tag_mode) {
    // Only an area with a network file can be reported; that file decides the rest.
    const std::optional<HostPath> network_file = names.TryResolve(AreaNetworkFile(run, area));
    if (!network_file)
      return;
    const EntryInfo info = ExamineEntry(network_file->path);
    if (info.kind != EntryKind::kRegular || info.size == 0)
      return;
  }
  const std::optional<HostPath> base = names.TryResolve(MessageBaseName(run, area));
  if (!base)
    return;
  switch (HintWillRead(base->path)) {
    case ReadHint::kNone:
      break;
    case ReadHint::kGiven:
      cached_in_a_row_ = 0;
      break;
    case ReadHint::kCached:
      // A hint given resets this count, while kNone leaves it as it was.
      if (++cached_in_a_row_ >= window_) {
        active_ = false;
        cached_in_a_row_ = 0;
      }
      break;
  }
}

}  // namespace pexor
