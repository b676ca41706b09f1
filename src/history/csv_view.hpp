// The viewer's CSV: one row per host, area and day with posts.
#pragma once

#include <string>

#include "history/history_reader.hpp"

namespace pexor {

// Header host,file,title,day,posts; rows by host, file and day; the title is the latest
// one seen. Days without posts have no row.
std::string HistoryCsv(HistoryReader& reader, const HistoryFilter& filter);

}  // namespace pexor
