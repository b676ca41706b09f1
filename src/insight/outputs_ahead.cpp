#include "insight/outputs_ahead.hpp"

#include <algorithm>
#include <stdexcept>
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
// What a page usually takes.
constexpr std::size_t kPageAreaUsual = 460;
constexpr std::size_t kRestUsual = 32 * 1024;
// How often the thread looks for the areas, giving way in between (a millisecond or
// two), before it sleeps: woken from sleep on an idle processor, it runs a tenth of a
// millisecond or more later. Counted, not timed: a clock may be faked, even frozen.
constexpr int kLooksForAreas = 4000;

}  // namespace

OutputsAhead::OutputsAhead(const Run& run, const ExtensionOptions& options,
                           std::span<AreaResult> so_far) noexcept
    : so_far_(so_far) {
  try {
    order_ = ReportOrderOf(run.command_line);
    summary_ = SummaryHead(run, options.dormant_days, ZonedDateTime());
    summary_ready_ = summary_made_.get_future().share();
    const auto make_ahead = [this](OutputKind kind, void (*make)(const RunSummary&, TextSink&),
                                   std::size_t area_room) {
      ahead_kinds_[ahead_count_] = kind;
      Ahead& ahead = ahead_[ahead_count_++];
      ahead.kind = kind;
      ahead.make = make;
      ahead.area_room = area_room;
    };
    if (options.html)
      make_ahead(OutputKind::kHtml, HtmlPage, kPageAreaRoom);
    if (options.csv)
      make_ahead(OutputKind::kCsv, CsvText, kTableAreaRoom);
  } catch (...) {
    failed_ = std::current_exception();
    return;
  }
  try {
    thread_ = std::thread(&OutputsAhead::Work, this);
    started_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: Summary() makes the summary, and the caller the texts.
  }
}

void OutputsAhead::Begin(CollectedAreas areas, std::optional<ScanBlock> spare_block,
                         const ZonedDateTime& generated) noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    areas_ = std::move(areas);
    spare_room_ = SpareRoom(std::move(spare_block));
    summary_.generated = generated;
    begun_.store(true, std::memory_order_release);
  }
  changed_.notify_one();
}

OutputsAhead::~OutputsAhead() {
  bool memory_done = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    no_more_orders_.store(true, std::memory_order_release);
    memory_done = MemoryDone();
  }
  changed_.notify_one();
  if (memory_done && thread_.joinable()) {
    // Let go here while the thread removes the files its writing replaced (each takes
    // a tenth of a millisecond or so): the texts before the room some of them are in.
    AreaResults().swap(summary_.areas);
    for (Ahead& ahead : ahead_)
      ahead.text.reset();
    spare_room_ = SpareRoom();
  }
  if (thread_.joinable())
    thread_.join();
}

bool OutputsAhead::AwaitAreas() {
  // The scan's last few areas take about as long as these looks.
  for (int look = 0; look < kLooksForAreas; ++look) {
    if (begun_.load(std::memory_order_acquire))
      return true;
    if (no_more_orders_.load(std::memory_order_acquire))
      return false;
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return begun_.load() || no_more_orders_.load(); });
  return begun_.load();
}

void OutputsAhead::FigureAreasSoFar() {
  // On a large host this is about what the scan's last areas take; a look at whether
  // the scan is over every few tens of microseconds.
  constexpr std::size_t kAreasBetweenLooks = 64;
  try {
    for (AreaResult& area : so_far_) {
      if (figured_ % kAreasBetweenLooks == 0 && begun_.load(std::memory_order_acquire))
        return;
      WorkOutFigures(area, summary_.dormant_days);
      AddToTotals(totals_so_far_, area);
      ++figured_;
    }
  } catch (...) {
    // That area is figured again with the rest, and its failure is the summary's.
  }
}

void OutputsAhead::MakeSummary() {
  AreaResults& results = areas_.results;
  summary_.totals = totals_so_far_;
  for (std::size_t i = figured_; i < results.size(); ++i) {
    WorkOutFigures(results[i], summary_.dormant_days);
    AddToTotals(summary_.totals, results[i]);
  }
  summary_.areas = InReportOrder(std::move(areas_), order_);
}

void OutputsAhead::Work() noexcept {
  FigureAreasSoFar();
  if (!AwaitAreas())
    return;
  std::exception_ptr summary_failure;
  try {
    MakeSummary();
    summary_made_.set_value();
  } catch (...) {
    summary_failure = std::current_exception();
    summary_made_.set_exception(summary_failure);
  }
  // The files this thread replaced, by text: removed once its writing is done. No
  // allocation here, so nothing can throw.
  Replaced replaced;
  std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
  for (std::size_t i = 0; i < ahead_count_; ++i) {
    Ahead& ahead = ahead_[i];
    std::exception_ptr failure = summary_failure;
    if (!failure) {
      try {
        const std::size_t areas = summary_.areas.size();
        // The first (the page) in the spare room whole where its usual size fits, so that
        // it grows no further; any other, and a larger page, in fresh memory.
        const bool spare = i == 0 && areas * kPageAreaUsual + kRestUsual < spare_room_.size();
        OutputText& text =
            ahead.text.emplace(spare ? &spare_room_ : std::pmr::get_default_resource());
        text.reserve(spare ? spare_room_.size() - 1 : areas * ahead.area_room + kRestRoom);
        // Present in one step, not a fault a page as the text grows.
        MakePagesPresent(text.data(), text.capacity());
        TextSink sink(text);
        ahead.make(summary_, sink);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    ahead.make_failure = failure;
    ahead.made = true;
    written_.notify_all();
    lock.unlock();
  }
  lock.lock();
  for (;;) {
    WriteUnclaimed(lock, replaced);
    const bool all_claimed = std::all_of(ahead_.begin(), ahead_.begin() + ahead_count_,
                                         [](const Ahead& ahead) { return ahead.claimed; });
    if (all_claimed || no_more_orders_)
      break;
    changed_.wait(lock);
  }
  lock.unlock();
  replaced = Replaced();
}

bool OutputsAhead::MemoryDone() const {
  if (!begun_.load())
    return true;
  return std::all_of(ahead_.begin(), ahead_.begin() + ahead_count_, [](const Ahead& ahead) {
    return ahead.made && (ahead.written || !ahead.path);
  });
}

void OutputsAhead::WriteUnclaimed(std::unique_lock<std::mutex>& lock, Replaced& replaced) {
  // Again after each: another may have been asked for meanwhile.
  for (bool wrote = true; wrote;) {
    wrote = false;
    for (std::size_t i = 0; i < ahead_count_; ++i) {
      Ahead& ahead = ahead_[i];
      if (!ahead.made || !ahead.path || ahead.claimed || &ahead == caller_waits_for_)
        continue;
      ahead.claimed = true;
      lock.unlock();
      replaced[i] = WriteOut(ahead);
      // Its memory goes here, off the caller's way.
      ahead.text.reset();
      lock.lock();
      ahead.written = true;
      written_.notify_all();
      wrote = true;
    }
  }
}

std::unique_ptr<FileReplacement> OutputsAhead::WriteOut(Ahead& ahead) {
  if (ahead.make_failure)
    return nullptr;  // the caller is told what went wrong
  try {
    auto file = std::make_unique<FileReplacement>(*ahead.path);
    file->Write(*ahead.text);
    file->Commit();
    return file;
  } catch (const FileError& error) {
    ahead.write_failure = error;
  } catch (...) {
    ahead.make_failure = std::current_exception();
  }
  return nullptr;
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

OutputsAhead::Ahead* OutputsAhead::Find(OutputKind kind) {
  for (std::size_t i = 0; i < ahead_count_; ++i) {
    if (ahead_[i].kind == kind)
      return &ahead_[i];
  }
  return nullptr;
}

void OutputsAhead::WriteAhead(OutputKind kind, const std::string& path) {
  Ahead* const ahead = started_ ? Find(kind) : nullptr;
  if (!ahead)
    throw std::logic_error("an output not made ahead was to be written ahead");
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ahead->path = path;
  }
  changed_.notify_one();
}

std::optional<FileError> OutputsAhead::WrittenAhead(OutputKind kind) {
  Ahead* const ahead = started_ ? Find(kind) : nullptr;
  if (!ahead || !ahead->path)
    throw std::logic_error("an output not asked for was waited for");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (ahead->written)
      break;
    // Made and not taken up yet: written here, while the thread makes the next or
    // writes another; this one first.
    Ahead* own = ahead->made && !ahead->claimed ? ahead : nullptr;
    for (std::size_t i = 0; !own && i < ahead_count_; ++i) {
      if (ahead_[i].made && ahead_[i].path && !ahead_[i].claimed)
        own = &ahead_[i];
    }
    if (own) {
      own->claimed = true;
      lock.unlock();
      changed_.notify_one();
      // The file it replaced goes here and now.
      WriteOut(*own).reset();
      lock.lock();
      own->written = true;
      continue;
    }
    caller_waits_for_ = ahead;
    written_.wait(lock);
    caller_waits_for_ = nullptr;
  }
  if (ahead->make_failure)
    std::rethrow_exception(ahead->make_failure);
  return ahead->write_failure;
}

}  // namespace pexor
