#include "report/report_driver.hpp"

namespace pexor {

void RunReport(Run& run) {
  run.identity = {std::string(kProgramTitle), std::string(kProgramShortName),
                  std::string(kProgramVersion)};
}

}  // namespace pexor
