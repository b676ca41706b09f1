// Calls the console operations in the order a run does, on the real standard output, so
// tests can watch the result in a terminal. Modes: "run" goes to the end; "pause" stops
// half way through a bar and waits to be interrupted; "fatal" ends on a fatal line.
// The second argument is a directory where "paused" is created once the bar is drawn.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "common/channels.hpp"
#include "console/echo_line.hpp"
#include "console/heading_bar.hpp"
#include "console/progress_bar.hpp"
#include "console/screen_regions.hpp"
#include "console/standard_console.hpp"
#include "console/terminal_renderer.hpp"
#include "console/title_block.hpp"
#include "platform/dos_names.hpp"

namespace {

using namespace pexor;

void ScanArea(Console& console, int headers, int stop_at) {
  for (int i = 1; i <= headers; ++i) {
    if (i == stop_at) {
      return;
    }
    ShowProgress(console, static_cast<float>(i) / static_cast<float>(headers) * 100.0f);
  }
  ShowProgress(console, -1.0f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_driver run|pause|fatal DIRECTORY\n");
    return 64;
  }
  const std::string_view mode = argv[1];
  const std::string directory = argv[2];
  Console console = OpenStandardConsole();
  DosNames names;
  Channels channels(names);
  const LocalDateTime when{1994, 9, 5, 13, 7, 45};

  ShowTitle(console, channels, 0, "PEXOR Message Flow", "7.00.01", when);
  ShowHeading(console, "Loading Network Configuration");
  EchoLine(console, channels, "network 1", 0);
  ResetTextRegion(console);
  ShowTitle(console, channels, 0, "PEXOR Message Flow", "7.00.01", when);
  ShowHeading(console,
              "Message or File Area                Posts  Max Age  Min Age    Average    Flow");
  for (int area = 1; area <= 3; ++area) {
    ScanArea(console, 20000, 0);
    EchoLine(console, channels, "area " + std::to_string(area) + " \x01\x1b[31m\x07\r\n", 0);
  }
  EchoLine(console, channels, std::string(80, '8'), 0);
  if (mode == "fatal") {
    console.ShowErrorLine("*** Fatal Error - driver stop ***");
    console.Finish();
    return 1;
  }
  if (mode == "pause") {
    ScanArea(console, 1000, 500);
    // A frame later the half bar is drawn for certain.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * kFrameMillis));
    ShowProgress(console, 50.0f);
    std::ofstream(directory + "/paused") << "paused\n";
    std::this_thread::sleep_for(std::chrono::seconds(60));
  }
  ResetTextRegion(console);
  console.MoveCursor(23, 1);
  console.Finish();
  return 0;
}
