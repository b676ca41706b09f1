// The run's summary, its page and its CSV table made on a thread of their own while the
// report's closing steps run and the JSON document is written: on a large host each
// takes a millisecond or so, and none needs the others' memory. The files are still
// written only once the run has completed.
#pragma once

#include <array>
#include <condition_variable>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "host/run.hpp"
#include "insight/area_collector.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_outputs.hpp"
#include "insight/run_summary.hpp"
#include "insight/text_sink.hpp"
#include "platform/clock.hpp"
#include "platform/replace_file.hpp"
#include "report/finish_report.hpp"

namespace pexor {

class OutputsAhead final : public OutputHelp {
 public:
  // Takes what it needs of the run now and starts at once; the run is not read again.
  // Throws nothing, so that the report goes on whatever happens here: a failure comes
  // out of Summary(), and where no thread can be had, the work is done there.
  OutputsAhead(const Run& run, CollectedAreas areas, const ExtensionOptions& options,
               const ZonedDateTime& generated) noexcept;
  OutputsAhead(const OutputsAhead&) = delete;
  OutputsAhead& operator=(const OutputsAhead&) = delete;
  // Waits for the thread, and so for every disposal, whatever became of the run.
  ~OutputsAhead();

  // The summary, once it is made; throws what making it threw.
  const RunSummary& Summary();
  // The page, then the table, as asked for.
  std::span<const OutputKind> MadeAhead() const override;
  // An output's text made here, once it is made (throws what making it threw); nothing
  // for one the caller is to make.
  const std::string* Made(OutputKind kind) override;
  // The replaced file is removed on the thread, which has nothing else to do by then:
  // removing a file frees its pages, some tenths of a millisecond for a large page.
  void Dispose(std::unique_ptr<FileReplacement> file) override;

 private:
  // The areas' figures, and the areas in the order of the report's lines.
  void MakeSummary();
  // What the thread does: the summary, the texts, then the disposals until the end.
  void MakeSummaryAndTexts() noexcept;
  void DisposeUntilTheEnd() noexcept;

  // One text made here.
  struct Ahead {
    OutputKind kind;
    void (*make)(const RunSummary&, TextSink&);
    // Room for an area's part, as a rule: the text is not copied as it grows.
    std::size_t area_room;
    std::string text;
    std::promise<void> made;
    std::shared_future<void> ready;
  };

  CollectedAreas areas_;
  ReportOrder order_;
  RunSummary summary_;
  // The texts asked for, in the order they are made: the page (the longest) first, as
  // the document written meanwhile takes about as long.
  std::array<Ahead, 2> ahead_;
  std::size_t ahead_count_ = 0;
  std::array<OutputKind, 2> ahead_kinds_{};
  // What went wrong before anything started.
  std::exception_ptr failed_;
  bool started_ = false;
  // Without a thread: whether Summary() made the summary already.
  bool made_here_ = false;
  std::promise<void> summary_made_;
  std::shared_future<void> summary_ready_;
  // The replacements handed over and not removed yet, and whether more may come.
  std::mutex disposal_mutex_;
  std::condition_variable disposal_wanted_;
  std::vector<std::unique_ptr<FileReplacement>> disposals_;
  bool last_disposal_ = false;
  std::thread thread_;
};

}  // namespace pexor
