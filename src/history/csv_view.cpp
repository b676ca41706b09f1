/*
 * Joins two reads made with the same filter: area names are indexed by host and area, then each
 * daily count looks up its name and becomes a CRLF-ended row. Rows keep the order in which the
 * reader returns the counts.
 */
#include "history/csv_view.hpp"

#include <map>
#include <utility>

#include "insight/csv_output.hpp"

namespace pexor {

std::string HistoryCsv(HistoryReader& reader, const HistoryFilter& filter) {
  // If a host and area pair comes twice, the first name stays, because emplace does not replace.
  std::map<std::pair<std::string, std::string>, HistoryAreaName> names;
  for (HistoryAreaName& name : reader.Areas(filter))
    names.emplace(std::make_pair(name.host, name.area), std::move(name));
  std::string csv = "host,file,title,day,posts\r\n";
  for (const DailyCount& daily : reader.Counts(filter)) {
    const auto found = names.find({daily.host, daily.area});
    // A count without a matching name gets no row.
    if (found == names.end())
      continue;
    const HistoryAreaName& name = found->second;
    csv += CsvCell(name.host) + "," + CsvCell(name.file) + "," + CsvCell(name.title) + "," +
           CsvCell(daily.day) + "," + std::to_string(daily.posts) + "\r\n";
  }
  return csv;
}

}  // namespace pexor
