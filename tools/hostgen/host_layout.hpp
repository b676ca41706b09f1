// Where the sample host keeps its files, and how its slots name those directories.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "hostgen_options.hpp"

namespace pexor::hostgen {

inline constexpr std::string_view kSystemPathsFile = "syspaths.cfg";
inline constexpr std::string_view kMainConfigFile = "main.cfg";
inline constexpr std::string_view kAreaListFile = "database.cfg";
inline constexpr std::string_view kNetworkListFile = "networks.lst";
inline constexpr std::string_view kNetworkFilePrefix = "net.";
inline constexpr std::string_view kUserFile = "USERFILE.DAT";
inline constexpr std::string_view kNetworkSpoolFile = "LOCAL.NET";
inline constexpr std::string_view kMessageBaseExtension = ".DAT";
inline constexpr std::string_view kAreaNetworkExtension = ".NET";
inline constexpr std::string_view kDailyReportExtension = ".REP";

class HostLayout {
 public:
  // Throws UsageError when the slots cannot name the tree (a native path too long
  // for a 40-character slot, or one holding a backslash).
  HostLayout(const std::filesystem::path& out, SlotStyle style);

  const std::filesystem::path& drive() const { return drive_; }
  std::filesystem::path main_dir() const { return Dir("BBS"); }
  std::filesystem::path data_dir() const { return Dir("BBS/DATA"); }
  std::filesystem::path message_dir() const { return Dir("BBS/MSGS"); }
  std::filesystem::path work_dir() const { return Dir("BBS/WORK"); }
  std::filesystem::path net_dir() const { return Dir("BBS/NET"); }
  std::filesystem::path network_dir(int number) const;

  // The 40-character text of slot 1..9 (before blank-filling) and the "netdir="
  // value of network n, in the chosen style.
  std::string SlotText(int slot) const;
  std::string NetworkDirText(int number) const;

 private:
  std::filesystem::path Dir(std::string_view relative) const { return drive_ / relative; }
  std::string Name(std::string_view relative, bool trailing_separator) const;

  std::filesystem::path drive_;
  SlotStyle style_;
};

}  // namespace pexor::hostgen
