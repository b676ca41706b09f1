// The files a daily report posting meets: a pending report and an existing spool.
#pragma once

#include "host_layout.hpp"
#include "hostgen_options.hpp"

namespace pexor::hostgen {

// PEXOR.REP in the data directory: one report whose title line ends in the date.
void WritePendingReport(const HostgenOptions& options, const HostLayout& layout);

// LOCAL.NET in the data directory: whole entries, header and text, of exactly the
// requested size.
void WriteSpool(const HostgenOptions& options, const HostLayout& layout);

}  // namespace pexor::hostgen
