// The run's summary, its page and its CSV table made on a thread of their own while the
// report's closing steps run, and the page and the table written there while the JSON
// document is made and written: on a large host each takes a millisecond or so, and
// none needs the others' memory. The thread starts a little before the scan ends, as
// starting one takes a few tenths of a millisecond, and works out the figures of the
// areas reported so far while the last ones are read. The files are still written only
// once the run has completed.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "host/run.hpp"
#include "insight/area_collector.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_outputs.hpp"
#include "insight/run_summary.hpp"
#include "insight/spare_room.hpp"
#include "insight/text_sink.hpp"
#include "platform/clock.hpp"
#include "platform/errors.hpp"
#include "platform/replace_file.hpp"
#include "report/finish_report.hpp"
#include "report/scan_block.hpp"

namespace pexor {

class OutputsAhead final : public OutputHelp {
 public:
  // Takes what it needs of the run now and starts its thread, which works out the
  // figures of the results so far while it waits for the rest; the run is not read
  // again. Those results must stay where they are, and the scan must not touch them
  // again, until Begin() hands them over with the rest (or this is gone). Throws nothing,
  // so that the report goes on whatever happens here: a failure comes out of Summary(),
  // and where no thread can be had, the work is done there.
  OutputsAhead(const Run& run, const ExtensionOptions& options,
               std::span<AreaResult> so_far = {}) noexcept;
  // The scan is over: its areas, complete, and the time the outputs give. The page is
  // made in spare_block where it fits. Once only, before anything below.
  void Begin(CollectedAreas areas, std::optional<ScanBlock> spare_block,
             const ZonedDateTime& generated) noexcept;
  OutputsAhead(const OutputsAhead&) = delete;
  OutputsAhead& operator=(const OutputsAhead&) = delete;
  // Waits for the thread, and so for the files it writes and removes, whatever became
  // of the run.
  ~OutputsAhead();

  // The summary, once it is made; throws what making it threw.
  const RunSummary& Summary();
  // The page, then the table, as asked for.
  std::span<const OutputKind> MadeAhead() const override;
  void WriteAhead(OutputKind kind, const std::string& path) override;
  std::optional<FileError> WrittenAhead(OutputKind kind) override;

 private:
  struct Ahead;
  // The page and the table.
  static constexpr std::size_t kMostAhead = 2;
  using Replaced = std::array<std::unique_ptr<FileReplacement>, kMostAhead>;
  // The areas' figures, and the areas in the order of the report's lines.
  void MakeSummary();
  // While the scan's last areas are read: the figures and totals of the results so
  // far, until they are done or the rest comes.
  void FigureAreasSoFar();
  // Until Begin(), or the end of the run without it: whether the areas came.
  bool AwaitAreas();
  // What the thread does: the summary, then the texts; once all are made, it writes
  // those asked for that the caller has not taken up, and lets their memory go; last,
  // the files replaced here are removed (which frees their pages, some tenths of a
  // millisecond for a large page).
  void Work() noexcept;
  // Writes each text made and asked for that nobody has taken up, but the one the
  // caller waits for (it takes that up itself). Called with the lock held.
  void WriteUnclaimed(std::unique_lock<std::mutex>& lock, Replaced& replaced);
  // Whether the thread is done with the summary and the texts' memory (or never had
  // them). Called with the lock held.
  bool MemoryDone() const;
  // The committed replacement, or nothing when it failed (the failure kept in ahead).
  std::unique_ptr<FileReplacement> WriteOut(Ahead& ahead);
  Ahead* Find(OutputKind kind);

  // One text made here. Once it is made, what follows the text is only touched under
  // the mutex, and the text only by the thread that took up its writing.
  struct Ahead {
    OutputKind kind = OutputKind::kJson;
    void (*make)(const RunSummary&, TextSink&) = nullptr;
    // Room for an area's part, as a rule: the text is not copied as it grows.
    std::size_t area_room = 0;
    std::optional<OutputText> text;
    std::exception_ptr make_failure;
    bool made = false;
    // Where the caller asked for it to be written; whether a thread has taken up the
    // writing, whether it is done, and how.
    std::optional<std::string> path;
    bool claimed = false;
    bool written = false;
    std::optional<FileError> write_failure;
  };

  CollectedAreas areas_;
  // The results collected before the thread started; the first figured_ of them have
  // their figures, counted into totals_so_far_.
  std::span<AreaResult> so_far_;
  std::size_t figured_ = 0;
  ActivityTotals totals_so_far_;
  // Before the texts, which may take their memory from it.
  SpareRoom spare_room_;
  ReportOrder order_;
  RunSummary summary_;
  // The texts asked for, in the order they are made: the page (the longest) first, as
  // the document written meanwhile takes about as long.
  std::array<Ahead, kMostAhead> ahead_;
  std::size_t ahead_count_ = 0;
  std::array<OutputKind, kMostAhead> ahead_kinds_{};
  // What went wrong before anything started.
  std::exception_ptr failed_;
  bool started_ = false;
  // Without a thread: whether Summary() made the summary already.
  bool made_here_ = false;
  std::promise<void> summary_made_;
  std::shared_future<void> summary_ready_;
  // What the caller and the thread hand each other: the orders to write (in ahead_),
  // who writes what and how it went, what the caller waits for, and whether more
  // orders may come.
  std::mutex mutex_;
  std::condition_variable changed_;  // for the thread
  std::condition_variable written_;  // for the caller
  const Ahead* caller_waits_for_ = nullptr;
  // Whether the areas came, and whether no more orders will (without the areas, the
  // thread then ends): changed under the mutex, looked at without it while the thread
  // waits for the areas.
  std::atomic<bool> begun_{false};
  std::atomic<bool> no_more_orders_{false};
  std::thread thread_;
};

}  // namespace pexor
