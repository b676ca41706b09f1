// The console driver on a real terminal: tmux on a private socket, 80x25, read back with
// capture-pane. Also the same driver on a plain file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "console/cp437.hpp"
#include "console/progress_bar.hpp"
#include "support/tmux_session.hpp"

namespace pexor {
namespace {

namespace fs = std::filesystem;
using testing::RowGlyphs;
using testing::ShellQuoted;
using testing::VtReplay;

// Codes as the replay reports them: those from 90 up are bright foregrounds, so colour 14 is 93
// here.
constexpr int kYellow = 93, kBrightWhite = 97, kLightCyan = 96, kLightGreen = 92;
constexpr int kOnBlack = 40, kOnBlue = 44, kOnRed = 41;
// 39 and 49 stand for the terminal's own default colours, which also mark cells the driver left
// alone.
constexpr int kOwnForeground = 39, kOwnBackground = 49;

fs::path FreshDirectory() {
  std::random_device random;
  const fs::path dir = fs::temp_directory_path() /
                       ("pexor-console-" + std::to_string(random()) + std::to_string(random()));
  fs::create_directories(dir);
  return dir;
}

// The driver in a tmux session of its own, writing its files to the session's directory.
class Session : public testing::TmuxSession {
 public:
  // The driver starts at once and writes its files to the base class's directory, where the tests
  // wait for them. A failed start is only recorded, so each test has to assert started() before it
  // waits for anything.
  Session(const std::string& mode, const std::string& environment) {
    started_ =
        Start(ShellQuoted(PEXOR_CONSOLE_DRIVER) + " " + mode + " " + ShellQuoted(dir().string()),
              environment);
  }
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// The cast keeps bytes from 0x80 up from turning negative where char is signed.
std::u32string Glyphs(std::string_view cp437) {
  std::u32string glyphs;
  for (const char byte : cp437)
    glyphs += Cp437Glyph(static_cast<unsigned char>(byte));
  return glyphs;
}

// Both column ends are included. A failed ASSERT leaves only this function, so the caller goes on
// with its other checks.
void ExpectColours(const VtReplay& screen, int row, int first, int last, int foreground,
                   int background) {
  for (int column = first; column <= last; ++column) {
    ASSERT_EQ(screen.At(row, column).foreground, foreground) << row << "," << column;
    ASSERT_EQ(screen.At(row, column).background, background) << row << "," << column;
  }
}

// Holds for the paused and the finished run alike, since both have the same title, heading and
// four lines above the bar. The title lines are 79 columns wide, so column 80 is left out.
void ExpectRunLayout(const VtReplay& screen) {
  ExpectColours(screen, 1, 1, 79, kYellow, kOnBlack);
  ExpectColours(screen, 2, 1, 79, kYellow, kOnBlack);
  EXPECT_EQ(RowGlyphs(screen, 1, 1, 26), U"PEXOR Message Flow 7.00.01");
  EXPECT_EQ(RowGlyphs(screen, 2, 69, 79), U"01:07:45 pm");
  ExpectColours(screen, 9, 1, 79, kBrightWhite, kOnBlue);
  EXPECT_EQ(RowGlyphs(screen, 9, 1, 20), U"Message or File Area");
  ExpectColours(screen, 10, 1, 80, kLightCyan, kOnBlack);
  // Host bytes that are controls show as their glyphs.
  EXPECT_EQ(RowGlyphs(screen, 10, 1, 16), U"area 1 \u263A\u2190[31m\u2022\u266A\u25D9");
  // The three areas take rows 10 to 12, which puts this line on row 13.
  EXPECT_EQ(RowGlyphs(screen, 13, 1, 80), std::u32string(80, U'8'));
  EXPECT_EQ(RowGlyphs(screen, 14, 1, 80), std::u32string(80, U' '));
}

TEST(TerminalSession, HalfBarThenInterruptRestoresTheTerminal) {
  Session session("pause", "");
  ASSERT_TRUE(session.started()) << "tmux is needed for this test";
  ASSERT_TRUE(session.WaitForFile("paused"));
  // The file says that the driver has drawn, not that tmux has shown it, so the capture waits for
  // the bar's last filled cell to be red.
  const VtReplay paused = session.CaptureWhen(
      [](const VtReplay& screen) { return screen.At(25, 40).background == kOnRed; });
  ExpectRunLayout(paused);
  ExpectColours(paused, 25, 1, 5, kBrightWhite, kOnBlue);
  // Half of the bar's 70 cells is 35, which fills columns 6 to 40.
  ExpectColours(paused, 25, 6, 40, kYellow, kOnRed);
  ExpectColours(paused, 25, 41, 75, kLightGreen, kOnBlack);
  ExpectColours(paused, 25, 76, 79, kBrightWhite, kOnBlue);
  EXPECT_EQ(RowGlyphs(paused, 25, 6, 75), Glyphs(kProgressScale));
  EXPECT_EQ(paused.At(25, 6).glyph, U'\u2500');
  EXPECT_EQ(paused.At(25, 80).glyph, U' ');
  // The renderer never writes the last cell, so it keeps the terminal's own colours.
  ExpectColours(paused, 25, 80, 80, kOwnForeground, kOwnBackground);
  EXPECT_EQ(session.Query("#{cursor_flag}"), "0");

  session.SendKeys("C-c");
  ASSERT_TRUE(session.WaitForFile("status"));
  // 130 is 128 plus 2, the number of the interrupt signal, as a shell reports it.
  EXPECT_EQ(session.Status(), "130\n");  // the signal ended the driver, as it would have
  const VtReplay restored =
      session.CaptureWhen([](const VtReplay& screen) { return screen.At(25, 1).glyph == U'X'; });
  // Below row 25: the bar moved up one row, the shell writes in its own colours.
  EXPECT_EQ(RowGlyphs(restored, 24, 6, 75), Glyphs(kProgressScale));
  EXPECT_EQ(restored.At(25, 1).glyph, U'X');
  ExpectColours(restored, 25, 1, 1, kOwnForeground, kOwnBackground);
  // tmux counts rows from 0, so 24 is row 25. The flag shows the cursor visible again.
  EXPECT_EQ(session.Query("#{cursor_flag} #{cursor_y}"), "1 24");
}

TEST(TerminalSession, FinishedRunLeavesItsLastScreen) {
  Session session("run", "");
  ASSERT_TRUE(session.started()) << "tmux is needed for this test";
  ASSERT_TRUE(session.WaitForFile("status"));
  // The X appears where the driver left the cursor, so waiting for it gives the screen after the
  // run's end.
  const VtReplay screen =
      session.CaptureWhen([](const VtReplay& shown) { return shown.At(23, 1).glyph == U'X'; });
  ExpectRunLayout(screen);
  ExpectColours(screen, 25, 1, 79, kLightCyan, kOnBlack);  // the wiped bar
  EXPECT_EQ(RowGlyphs(screen, 25, 1, 80), std::u32string(80, U' '));
  ExpectColours(screen, 25, 80, 80, kOwnForeground, kOwnBackground);
  // The cursor stays on row 23 where the program put it; colours are reset for the shell.
  EXPECT_EQ(screen.At(23, 1).glyph, U'X');
  ExpectColours(screen, 23, 1, 1, kOwnForeground, kOwnBackground);
  EXPECT_EQ(session.Query("#{cursor_flag} #{cursor_y}"), "1 22");
}

TEST(TerminalSession, NoColorKeepsTheLayoutWithoutColours) {
  Session session("run", "NO_COLOR=1");
  ASSERT_TRUE(session.started()) << "tmux is needed for this test";
  ASSERT_TRUE(session.WaitForFile("status"));
  const VtReplay screen =
      session.CaptureWhen([](const VtReplay& shown) { return shown.At(23, 1).glyph == U'X'; });
  EXPECT_EQ(RowGlyphs(screen, 1, 1, 26), U"PEXOR Message Flow 7.00.01");
  EXPECT_EQ(RowGlyphs(screen, 9, 1, 20), U"Message or File Area");
  EXPECT_EQ(RowGlyphs(screen, 13, 1, 80), std::u32string(80, U'8'));
  for (int row = 1; row <= 25; ++row) {
    ExpectColours(screen, row, 1, 80, kOwnForeground, kOwnBackground);
  }
}

TEST(TerminalSession, FatalLineIsOnTheScreen) {
  Session session("fatal", "");
  ASSERT_TRUE(session.started()) << "tmux is needed for this test";
  ASSERT_TRUE(session.WaitForFile("status"));
  // The lines before it fill rows 10 to 13, so the fatal line is on row 14 and the X on row 15.
  const VtReplay screen =
      session.CaptureWhen([](const VtReplay& shown) { return shown.At(15, 1).glyph == U'X'; });
  EXPECT_EQ(RowGlyphs(screen, 14, 1, 33), U"*** Fatal Error - driver stop ***");
  ExpectColours(screen, 14, 1, 33, kLightCyan, kOnBlack);
}

// Standard output that is a file: UTF-8 lines, no escape sequence, whatever forces colour.
TEST(TerminalSession, PlainFileGetsTheLinesOnly) {
  const fs::path dir = FreshDirectory();
  const std::string run =
      "env FORCE_COLOR=1 CLICOLOR_FORCE=1 TERM=xterm " + ShellQuoted(PEXOR_CONSOLE_DRIVER) + " ";
  const std::string out = ShellQuoted((dir / "out").string());
  const std::string err = ShellQuoted((dir / "err").string());
  EXPECT_EQ(
      std::system((run + "run " + ShellQuoted(dir.string()) + " >" + out + " 2>" + err).c_str()),
      0);
  const std::string title = std::string("PEXOR Message Flow 7.00.01") + std::string(42, ' ') +
                            "05 Sep 1994\n" + std::string(26, '=') + std::string(42, ' ') +
                            "01:07:45 pm\n\n\n";
  // The carriage return and line feed the driver sends show as the last two glyphs; the newline
  // here is the one that ends the line.
  const std::string area = " \u263A\u2190[31m\u2022\u266A\u25D9\n";
  // The title comes twice because a file cannot be cleared, and the bars leave nothing behind.
  EXPECT_EQ(testing::ReadWholeFile(dir / "out"),
            title + "Loading Network Configuration\nnetwork 1\n" + title +
                "Message or File Area                Posts  Max Age  Min Age    Average    Flow\n"
                "area 1" +
                area + "area 2" + area + "area 3" + area + std::string(80, '8') + "\n");
  EXPECT_EQ(testing::ReadWholeFile(dir / "err"), "");

  // This mode ends with status 1, so just the files are checked; the redirections empty them
  // first.
  std::system((run + "fatal " + ShellQuoted(dir.string()) + " >" + out + " 2>" + err).c_str());
  EXPECT_EQ(testing::ReadWholeFile(dir / "err"), "*** Fatal Error - driver stop ***\n");
  EXPECT_EQ(testing::ReadWholeFile(dir / "out").find("Fatal"), std::string::npos);
  // With an error code, a failed removal does not throw and fail a test whose checks are done.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace pexor
