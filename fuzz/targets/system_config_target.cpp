// "syspaths.cfg" and "main.cfg" as start-up reads them, and the names the run then
// builds from every slot, resolved (lookups only: a slot may name any place).
#include <string>

#include "common/dir_path.hpp"
#include "host/record_fields.hpp"
#include "host/system_config.hpp"
#include "host/system_paths.hpp"
#include "platform/errors.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"
#include "targets/input_parts.hpp"

namespace pexor::fuzz {

void FuzzSystemConfig(std::string_view input) {
  const auto parts = SplitParts(input, 2);
  FuzzHost host;
  host.Put("syspaths.cfg", parts[0]);
  host.Put("main.cfg", parts[1]);
  host.LoadConfiguration();
  Run& run = host.run();

  // Held exactly as read: the first record's bytes, zero past the end of the file.
  const std::string syspaths = parts[0] ? std::string(*parts[0]) : std::string();
  for (std::size_t i = 0; i < kSystemPathsSize; ++i) {
    const char expected = i < syspaths.size() ? syspaths[i] : '\0';
    Require(run.system_paths.bytes()[i] == expected, "syspaths.cfg not held as read");
  }
  const std::string main_cfg = parts[1] ? std::string(*parts[1]) : std::string();
  for (std::size_t i = 0; i < kMainConfigSize; ++i) {
    const char expected = i < main_cfg.size() ? main_cfg[i] : '\0';
    Require(run.main_config.bytes[i] == expected, "main.cfg not held as read");
  }
  Require(host.Get("main.cfg").has_value(), "main.cfg is not there after its read");

  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string text = run.system_paths.SlotText(slot);
    Require(text.size() == kSlotWidth, "a slot is not 40 characters");
    const std::string path = SlotPath(run.system_paths, slot);
    Require(path == DirPath(text), "SlotPath is not DirPath of the slot");
    for (const char* leaf : {"\\networks.lst", "\\pexor.txt", "\\PEXOR.REP", "\\net.2"}) {
      const std::string name = path + leaf;
      (void)run.names.TryResolve(name, NameUse::kLookUp);
      (void)run.names.TryResolve(name, NameUse::kCreate);
      try {
        (void)run.names.FindFirstFile(name, "look up");
      } catch (const FileError&) {
        // an unresolvable drive is refused, as for every operation
      }
    }
  }
  run.system_paths.StoreSlot(kNetDirSlot, input);
  Require(run.system_paths.SlotText(kNetDirSlot) == FixedText(input, kSlotWidth),
          "StoreSlot does not cut or blank-fill to 40");
}

}  // namespace pexor::fuzz
