// The run's summary and its page made on a thread of their own while the report's
// closing steps run: on a large host each takes a millisecond or more, and neither
// needs the other's memory. The files are still written only once the run has
// completed.
#pragma once

#include <condition_variable>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/run.hpp"
#include "insight/area_collector.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_outputs.hpp"
#include "insight/run_summary.hpp"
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
  // An output's text made here, once it is made (throws what making it threw); nothing
  // for one the caller is to make.
  const std::string* Made(OutputKind kind) override;
  // The replaced file is removed on the thread, which has nothing else to do by then:
  // removing a file frees its pages, some tenths of a millisecond for a large page.
  void Dispose(std::unique_ptr<FileReplacement> file) override;

 private:
  // The areas' figures, and the areas in the order of the report's lines.
  void MakeSummary();
  // What the thread does: the summary, the page, then the disposals until the end.
  void MakeSummaryAndPage() noexcept;
  void DisposeUntilTheEnd() noexcept;

  CollectedAreas areas_;
  ReportOrder order_;
  bool page_wanted_ = false;
  RunSummary summary_;
  std::string page_;
  // What went wrong before anything started.
  std::exception_ptr failed_;
  bool started_ = false;
  // Without a thread: whether Summary() made the summary already.
  bool made_here_ = false;
  std::promise<void> summary_made_;
  std::promise<void> page_made_;
  std::shared_future<void> summary_ready_;
  std::shared_future<void> page_ready_;
  // The replacements handed over and not removed yet, and whether more may come.
  std::mutex disposal_mutex_;
  std::condition_variable disposal_wanted_;
  std::vector<std::unique_ptr<FileReplacement>> disposals_;
  bool last_disposal_ = false;
  std::thread thread_;
};

}  // namespace pexor
