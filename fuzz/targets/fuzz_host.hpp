// A small host in a fresh temporary tree, the process standing in its main directory,
// and a run on it: what a target needs to call a reader the way a run does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/channels.hpp"
#include "console/console.hpp"
#include "host/run.hpp"
#include "platform/dos_names.hpp"

namespace pexor::fuzz {

// The tree: drive C: is the temporary directory, the main directory C:\BBS holds
// syspaths.cfg (report C:\BBS, data C:\BBS\DATA, work C:\BBS\WORK, messages
// C:\BBS\MSGS), main.cfg and database.cfg with the one area CHAT1; DATA holds
// networks.lst with networks 1 to 3 and their net.N files and USERFILE.DAT with the
// sysop Morgan Vale, but no pending report and no spool; MSGS holds CHAT1.DAT with two
// messages and CHAT1.NET. The run is for node 1 and network 2, on 15 June 2024 at noon.
class FuzzHost {
 public:
  FuzzHost();
  ~FuzzHost();
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  Run& run() { return *run_; }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path main_dir() const { return root_ / "BBS"; }

  // Files relative to the main directory ("DATA/net.2"); nullopt removes the file.
  void Put(const std::string& relative, std::optional<std::string_view> bytes);
  std::optional<std::string> Get(const std::string& relative) const;

  // Start-up's loads: main.cfg, syspaths.cfg and the drive the report directory names;
  // then the network directory and the network table.
  void LoadConfiguration();
  void LoadNetworks();

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_directory_;
  Console console_;
  std::optional<DosNames> names_;
  std::optional<Channels> channels_;
  std::optional<Run> run_;
};

// The 40-character slots of a syspaths.cfg record; slot n is texts[n - 1].
std::string SystemPathsRecord(const std::string (&texts)[9]);

// A message base record posted the given number of days before 15 June 2024.
std::string MessageRecord(int days_old);

}  // namespace pexor::fuzz
