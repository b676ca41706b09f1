#include "insight/outputs_ahead.hpp"

#include <system_error>
#include <utility>

#include "insight/html_output.hpp"
#include "insight/text_sink.hpp"
#include "platform/fresh_memory.hpp"

namespace pexor {

namespace {

// Room for the page whole at once, so that it is not copied as it grows: a row takes
// some 450 bytes, the rest a few KiB.
constexpr std::size_t kRowRoom = 512;
constexpr std::size_t kRestRoom = 64 * 1024;

}  // namespace

OutputsAhead::OutputsAhead(const Run& run, CollectedAreas areas, const ExtensionOptions& options,
                           const ZonedDateTime& generated) noexcept
    : areas_(std::move(areas)), page_wanted_(options.html.has_value()) {
  try {
    order_ = ReportOrderOf(run.command_line);
    summary_ = SummaryHead(run, options.dormant_days, generated);
    summary_ready_ = summary_made_.get_future().share();
    page_ready_ = page_made_.get_future().share();
  } catch (...) {
    failed_ = std::current_exception();
    return;
  }
  try {
    thread_ = std::thread(&OutputsAhead::MakeSummaryAndPage, this);
    started_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: Summary() makes the summary, and the caller the page.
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

void OutputsAhead::MakeSummaryAndPage() noexcept {
  try {
    MakeSummary();
    summary_made_.set_value();
  } catch (...) {
    summary_made_.set_exception(std::current_exception());
    page_made_.set_exception(std::current_exception());
    DisposeUntilTheEnd();
    return;
  }
  if (page_wanted_) {
    try {
      page_.reserve(summary_.areas.size() * kRowRoom + kRestRoom);
      // Present in one step, not a fault a page as the page grows.
      MakePagesPresent(page_.data(), page_.capacity());
      TextSink sink(page_);
      HtmlPage(summary_, sink);
      page_made_.set_value();
    } catch (...) {
      page_made_.set_exception(std::current_exception());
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

const std::string* OutputsAhead::Made(OutputKind kind) {
  if (!started_ || kind != OutputKind::kHtml || !page_wanted_)
    return nullptr;
  page_ready_.get();
  return &page_;
}

}  // namespace pexor
