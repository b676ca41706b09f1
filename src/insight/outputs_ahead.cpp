#include "insight/outputs_ahead.hpp"

#include <system_error>
#include <utility>

#include "insight/csv_output.hpp"
#include "insight/html_output.hpp"
#include "insight/text_sink.hpp"
#include "platform/fresh_memory.hpp"

namespace pexor {

namespace {

// An area takes some 450 bytes of the page and 85 of the table; the rest of either, a
// few KiB.
constexpr std::size_t kPageAreaRoom = 512;
constexpr std::size_t kTableAreaRoom = 128;
constexpr std::size_t kRestRoom = 64 * 1024;

}  // namespace

OutputsAhead::OutputsAhead(const Run& run, CollectedAreas areas, const ExtensionOptions& options,
                           const ZonedDateTime& generated) noexcept
    : areas_(std::move(areas)) {
  try {
    order_ = ReportOrderOf(run.command_line);
    summary_ = SummaryHead(run, options.dormant_days, generated);
    summary_ready_ = summary_made_.get_future().share();
    if (options.html)
      ahead_[ahead_count_++] = {OutputKind::kHtml, HtmlPage, kPageAreaRoom, {}, {}, {}};
    if (options.csv)
      ahead_[ahead_count_++] = {OutputKind::kCsv, CsvText, kTableAreaRoom, {}, {}, {}};
    for (std::size_t i = 0; i < ahead_count_; ++i) {
      ahead_[i].ready = ahead_[i].made.get_future().share();
      ahead_kinds_[i] = ahead_[i].kind;
    }
  } catch (...) {
    failed_ = std::current_exception();
    return;
  }
  try {
    thread_ = std::thread(&OutputsAhead::MakeSummaryAndTexts, this);
    started_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: Summary() makes the summary, and the caller the texts.
  }
}

OutputsAhead::~OutputsAhead() {
  {
    const std::lock_guard<std::mutex> lock(disposal_mutex_);
    last_disposal_ = true;
  }
  disposal_wanted_.notify_one();
  if (thread_.joinable())
    thread_.join();
}

void OutputsAhead::MakeSummary() {
  summary_.areas = InReportOrder(std::move(areas_), order_);
  summary_.totals = ActivityTotals();
  for (AreaResult& area : summary_.areas) {
    WorkOutFigures(area, summary_.dormant_days);
    AddToTotals(summary_.totals, area);
  }
}

void OutputsAhead::MakeSummaryAndTexts() noexcept {
  try {
    MakeSummary();
    summary_made_.set_value();
  } catch (...) {
    summary_made_.set_exception(std::current_exception());
    for (std::size_t i = 0; i < ahead_count_; ++i)
      ahead_[i].made.set_exception(std::current_exception());
    DisposeUntilTheEnd();
    return;
  }
  for (std::size_t i = 0; i < ahead_count_; ++i) {
    Ahead& ahead = ahead_[i];
    try {
      ahead.text.reserve(summary_.areas.size() * ahead.area_room + kRestRoom);
      // Present in one step, not a fault a page as the text grows.
      MakePagesPresent(ahead.text.data(), ahead.text.capacity());
      TextSink sink(ahead.text);
      ahead.make(summary_, sink);
      ahead.made.set_value();
    } catch (...) {
      ahead.made.set_exception(std::current_exception());
    }
  }
  DisposeUntilTheEnd();
}

void OutputsAhead::DisposeUntilTheEnd() noexcept {
  std::unique_lock<std::mutex> lock(disposal_mutex_);
  for (;;) {
    disposal_wanted_.wait(lock, [this] { return !disposals_.empty() || last_disposal_; });
    while (!disposals_.empty()) {
      std::unique_ptr<FileReplacement> file = std::move(disposals_.back());
      disposals_.pop_back();
      lock.unlock();
      file.reset();
      lock.lock();
    }
    if (last_disposal_)
      return;
  }
}

void OutputsAhead::Dispose(std::unique_ptr<FileReplacement> file) {
  if (!started_)
    return;  // removed here and now
  {
    const std::lock_guard<std::mutex> lock(disposal_mutex_);
    disposals_.push_back(std::move(file));
  }
  disposal_wanted_.notify_one();
}

const RunSummary& OutputsAhead::Summary() {
  if (failed_)
    std::rethrow_exception(failed_);
  if (started_) {
    summary_ready_.get();
  } else if (!made_here_) {
    made_here_ = true;
    MakeSummary();
  }
  return summary_;
}

std::span<const OutputKind> OutputsAhead::MadeAhead() const {
  return {ahead_kinds_.data(), started_ ? ahead_count_ : 0};
}

const std::string* OutputsAhead::Made(OutputKind kind) {
  if (!started_)
    return nullptr;
  for (std::size_t i = 0; i < ahead_count_; ++i) {
    if (ahead_[i].kind == kind) {
      ahead_[i].ready.get();
      return &ahead_[i].text;
    }
  }
  return nullptr;
}

}  // namespace pexor
