/*
 * Builds a throwaway BBS tree on disk, moves the process into it and wires a name resolver,
 * channels and a run to it. A target overwrites the file under test with Put, calls
 * LoadConfiguration and, where needed, LoadNetworks, hands run() to the code it tests and reads
 * results back with Get. The current directory belongs to the whole process, so hosts may nest but
 * must not otherwise overlap; the destructor restores the earlier directory and deletes the tree.
 */
#include "targets/fuzz_host.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

#include "common/text.hpp"
#include "host/message_header.hpp"
#include "host/network_config.hpp"
#include "host/program_identity.hpp"
#include "host/record_fields.hpp"
#include "host/system_config.hpp"
#include "host/system_paths.hpp"

namespace pexor::fuzz {

namespace fs = std::filesystem;

namespace {

// A fixed clock makes an input give the same result on any day. The message header and pending
// report targets spell out this same date, so change them together.
constexpr LocalDateTime kToday{2024, 6, 15, 12, 0, 0};
constexpr std::string_view kCommandLine = "1 NETWORKID=2";
// Assigned to the run directly, not parsed from kCommandLine, so the two must be kept equal by
// hand.
constexpr std::int16_t kNetwork = 2;

fs::path FreshDirectory() {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "pexor-fuzz-" << std::hex << entropy() << entropy();
    const fs::path candidate = fs::temp_directory_path() / name.str();
    // False means the name already exists, so another is tried; true means this call made the
    // directory, and deleting it later cannot hit someone else's.
    if (fs::create_directory(candidate))
      return fs::canonical(candidate);
  }
  throw std::runtime_error("no fresh temporary directory");
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string SystemPathsRecord(const std::string (&texts)[9]) {
  std::array<char, kSystemPathsSize> record{};
  for (int slot = 0; slot < 9; ++slot) {
    // Slots lie back to back: texts[2], the data directory, starts at byte 80.
    PutText(record, static_cast<std::size_t>(slot) * kSlotWidth, kSlotWidth, texts[slot]);
  }
  return std::string(record.data(), record.size());
}

std::string MessageRecord(int days_old) {
  MessageHeader header;
  header.FromUser = 2;
  header.ToUser = 1;
  header.FromName = "Robin Hale";
  header.ToName = "All";
  header.FromNetwork = 1;
  header.ToNetwork = 1;
  // Age is taken off in seconds: 3 days old is 259200 less than noon today.
  header.PostedTime = PostedTimeNow(kToday) - days_old * 86400;
  header.Subject = "Fuzzing";
  header.PostedDateText = PostedDateTextNow(kToday);
  header.MessageKind = "PUBLIC";
  const MessageHeaderBytes bytes = EncodeMessageHeader(header);
  return std::string(bytes.data(), bytes.size());
}

FuzzHost::FuzzHost() : root_(FreshDirectory()), previous_directory_(fs::current_path()) {
  // create_directory makes one level at a time, so "BBS" has to come before its subdirectories.
  for (const char* dir : {"BBS", "BBS/DATA", "BBS/MSGS", "BBS/WORK", "BBS/NET"}) {
    fs::create_directory(root_ / dir);
  }
  Put("syspaths.cfg",
      SystemPathsRecord({"C:\\BBS", "C:\\BBS\\FILES", "C:\\BBS\\DATA\\", "C:\\BBS\\NET", "", "",
                         "C:\\BBS\\WORK", "C:\\BBS\\MSGS", ""}));
  Put("main.cfg", std::string(kMainConfigSize, 'M'));
  std::array<char, 131> area{};
  PutText(area, 0, 8, "CHAT1");
  PutText(area, 40, 32, "General Chat");
  Put("database.cfg", std::string(area.data(), area.size()));
  Put("DATA/networks.lst", "1,1,Ombraweave\r\n2,2,Lattice Relay\r\n3,3,Northwind Net\r\n");
  Put("DATA/net.1", "systemid=1:100/1\r\nnetdir=C:\\BBS\\NET\r\n");
  Put("DATA/net.2", "systemid=2:624/60\r\nnetdir=C:\\BBS\\NET\r\n");
  Put("DATA/net.3", "systemid=3:7/7\r\nnetdir=C:\\BBS\\NET\r\n");
  std::array<char, 1048> sysop{};
  PutText(sysop, 0, 40, "user1");
  PutText(sysop, 40, 40, "Morgan Vale");
  Put("DATA/USERFILE.DAT", std::string(sysop.data(), sysop.size()));
  Put("MSGS/CHAT1.DAT", MessageRecord(0) + MessageRecord(3));
  Put("MSGS/CHAT1.NET", "1=OMB.CHAT General Chat\r\n2=LAT.CHAT General Chat\r\n");

  fs::current_path(main_dir());
  const std::string drive = root_.string();
  // The drive text is captured by copy because the resolver keeps using the lambda after this
  // constructor returns.
  names_.emplace([drive](const std::string& variable) -> std::optional<std::string> {
    if (variable == "PEXOR_DRIVE_C")
      return drive;
    return std::nullopt;
  });
  // Each object is built from the ones above it, so this order is fixed.
  channels_.emplace(*names_);
  run_.emplace(console_, *names_, *channels_);
  run_->clock = [] { return kToday; };
  run_->identity = {std::string(kProgramTitle), std::string(kProgramShortName),
                    std::string(kProgramVersion)};
  run_->command_line = std::string(kCommandLine);
  run_->network_id = kNetwork;
}

FuzzHost::~FuzzHost() {
  // Teardown runs in reverse order of construction, and the process leaves the tree before it is
  // removed, as Windows refuses to delete a current directory. The error_code overloads keep file
  // system errors from throwing out of the destructor.
  run_.reset();
  channels_.reset();
  names_.reset();
  std::error_code ignored;
  fs::current_path(previous_directory_, ignored);
  fs::remove_all(root_, ignored);
}

void FuzzHost::Put(const std::string& relative, std::optional<std::string_view> bytes) {
  const fs::path path = main_dir() / relative;
  // An empty view still writes a file of zero length; only nullopt removes it.
  if (bytes) {
    WriteFile(path, *bytes);
  } else {
    fs::remove(path);
  }
}

std::optional<std::string> FuzzHost::Get(const std::string& relative) const {
  std::ifstream in(main_dir() / relative, std::ios::binary);
  // A missing file gives nullopt and an empty one "", a difference the targets rely on.
  if (!in)
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void FuzzHost::LoadConfiguration() {
  ReadMainConfig(*run_);
  ReadSystemPaths(*run_);
  // Needs the slots that ReadSystemPaths has just filled.
  names_->InferFromReportDir(run_->system_paths.SlotText(kReportDirSlot));
}

void FuzzHost::LoadNetworks() {
  ReadNetDir(*run_);
  LoadNetworkTable(*run_);
}

}  // namespace pexor::fuzz
