/*
 * Loads what the run needs to know about its networks from text files in the data directory.
 * LoadNetworkTable reads the network list once to size the table and once to fill it, then takes
 * each network's system id from that network's own file; ReadNetDir takes one setting from the
 * current network's file. The paths are built from the data directory slot, so the system paths
 * must be loaded first, and ReadNetDir also needs network_id to be set.
 */
#include "host/network_config.hpp"

#include <vector>

#include "common/file_exists.hpp"
#include "common/open_file.hpp"
#include "common/text.hpp"
#include "console/heading_bar.hpp"
#include "console/screen_regions.hpp"
#include "host/system_config.hpp"

namespace pexor {

namespace {

constexpr std::string_view kNetDirKey = "netdir=";
constexpr std::int16_t kListChannel = 1;
constexpr std::int16_t kNetworkFileChannel = 2;

std::vector<NetworkLine> ReadNetworkList(Run& run) {
  const std::string name =
      SlotPath(run.system_paths, kDataDirSlot) + "\\" + std::string(kNetworkListFile);
  OpenFile(run.channels, name, kModeInput, kAccessRead, kListChannel, 0);
  std::vector<NetworkLine> lines;
  std::string line;
  while (run.channels.ReadLine(kListChannel, line)) {
    if (auto parsed = ParseNetworkLine(line))
      lines.push_back(std::move(*parsed));
  }
  run.channels.Close(kListChannel);
  return lines;
}

}  // namespace

std::string NetworkFile(const Run& run, std::int16_t network) {
  return SlotPath(run.system_paths, kDataDirSlot) + "\\net." + IntToText(network);
}

void ReadNetDir(Run& run) {
  const std::int16_t channel = run.channels.LowestFree();
  OpenFile(run.channels, NetworkFile(run, run.network_id), kModeBinary, kAccessRead, channel, 0);
  const std::int64_t length = run.channels.Length(channel);
  std::string content(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  // Cuts the buffer to the count ReadAt returns, so no zero filler is left behind the text when
  // fewer bytes arrive than the length promised.
  content.resize(run.channels.ReadAt(channel, 0, content.data(), content.size()));
  run.channels.Close(channel);
  run.system_paths.StoreSlot(kNetDirSlot, TextBetween(content, kNetDirKey, "\r"));
}

void LoadNetworkTable(Run& run) {
  ShowHeading(run.console, kNetworkHeading);
  const std::vector<NetworkLine> first_pass = ReadNetworkList(run);
  run.network_table = NetworkTable(HighestNetworkOf(first_pass));
  // The second pass reads the file again, as another node may have changed it; lines
  // beyond the table sized by the first pass have no entry.
  for (const NetworkLine& line : ReadNetworkList(run))
    run.network_table.Fill(line);
  const std::int32_t highest = run.network_table.HighestNetwork();
  // Counts in 32 bits, as a 16-bit counter could never exceed a highest number of 32767 and the
  // loop would not end. Entry 0 is not visited and keeps its initial id.
  for (std::int32_t number = 1; number <= highest; ++number) {
    const auto n = static_cast<std::int16_t>(number);
    const std::string name = NetworkFile(run, n);
    if (FileExists(run.channels, name) == kYes) {
      OpenFile(run.channels, name, kModeInput, "", kNetworkFileChannel, 0);
      std::string first_line;
      run.channels.ReadLine(kNetworkFileChannel, first_line);
      run.network_table.SetSystemId(n, TextAfter(first_line, "="));
      run.channels.Close(kNetworkFileChannel);
    } else {
      // Without a file the id becomes 80 blanks in place of the zero bytes the entry was created
      // with.
      run.network_table.SetSystemId(n, std::string(kSystemIdWidth, ' '));
    }
  }
  ResetTextRegion(run.console);
}

}  // namespace pexor
