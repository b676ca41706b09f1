// The binary on a real terminal (tmux, 80x25): the last screen cell by cell, the cursor,
// a fatal line, NO_COLOR, and an interrupt in the middle of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/host_fixture.hpp"
#include "support/tmux_session.hpp"

namespace pexor::testing {
namespace {

// A cell's colours as one letter: the schemes "Program" (P, yellow on black), "Title"
// (T, bright white on blue) and "Normal" (N, light cyan on black), the terminal's own
// colours (-), anything else (?).
char ColourLetter(const VtCell& cell) {
  const std::pair<int, int> colours = {cell.foreground, cell.background};
  if (colours == std::pair{93, 40})
    return 'P';
  if (colours == std::pair{97, 44})
    return 'T';
  if (colours == std::pair{96, 40})
    return 'N';
  if (colours == std::pair{39, 49})
    return '-';
  return '?';
}

// Row by row, so a difference names its row.
void ExpectScreen(const VtReplay& screen, const std::vector<std::string>& glyphs,
                  const std::vector<std::string>& colours) {
  for (int row = 1; row <= VtReplay::kRows; ++row) {
    std::string shown_glyphs;
    std::string shown_colours;
    for (int column = 1; column <= VtReplay::kColumns; ++column) {
      const char32_t glyph = screen.At(row, column).glyph;
      shown_glyphs += glyph < 0x80 ? static_cast<char>(glyph) : '?';
      shown_colours += ColourLetter(screen.At(row, column));
    }
    EXPECT_EQ(shown_glyphs, glyphs[row - 1]) << "row " << row;
    EXPECT_EQ(shown_colours, colours[row - 1]) << "row " << row;
  }
}

std::string Padded(std::string text) {
  text.resize(VtReplay::kColumns, ' ');
  return text;
}

const std::string kTitleLine1 =
    "PEXOR Message Flow 7.00.01                                          15 Jun 2024";
const std::string kTitleLine2 =
    "==========================                                          01:07:45 pm";
const std::string kNormalRow(80, 'N');
const std::string kTitleColours = std::string(79, 'P') + "N";

// The pane's command: pexor in the host's main directory with the test's environment.
std::string PexorCommand(Host& host, const std::string& clock, const std::string& arguments) {
  std::string command = "cd " + ShellQuoted(host.main_dir().string()) +
                        " && env PEXOR_DRIVE_C=" + ShellQuoted(host.drive().string()) +
                        " TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 ";
  if (!clock.empty())
    command += "faketime -f " + ShellQuoted(clock) + " ";
  return command + ShellQuoted(PEXOR_BINARY) + " " + arguments;
}

std::vector<std::string> SmallHost() {
  return {"--areas", "3",      "--networks", "2",      "--ages",
          "1=0,2",   "--ages", "2=5",        "--ages", "3=1,1,4"};
}

// The shell's "X" stands where pexor left the cursor.
bool ShellHasWritten(const VtReplay& screen, int row) {
  return screen.At(row, 1).glyph == U'X';
}

TEST(TerminalRun, FinishedRunLeavesItsLastScreenWithAndWithoutColour) {
  for (const bool no_color : {false, true}) {
    SCOPED_TRACE(no_color ? "NO_COLOR=1" : "in colour");
    Host host(SmallHost());
    TmuxSession session;
    ASSERT_TRUE(session.Start(PexorCommand(host, "2024-06-15 13:07:45", "1 NETWORKID=2"),
                              no_color ? "NO_COLOR=1" : ""))
        << "tmux is needed for this test";
    ASSERT_TRUE(session.WaitForFile("status"));
    EXPECT_EQ(session.Status(), "0\n");
    const VtReplay screen =
        session.CaptureWhen([](const VtReplay& shown) { return ShellHasWritten(shown, 23); });
    std::vector<std::string> glyphs(25, std::string(80, ' '));
    glyphs[0] = Padded(kTitleLine1);
    glyphs[1] = Padded(kTitleLine2);
    glyphs[8] =
        Padded("Message or File Area                Posts  Max Age  Min Age    Average    Flow");
    glyphs[9] =
        Padded("General Chat                            2        2        0        1.0     2.0");
    glyphs[10] =
        Padded("Sysop Corner                            1        5        5        5.0     0.2");
    glyphs[11] =
        Padded("Games and Doors                         3        4        1        2.0     1.5");
    glyphs[22] = Padded("X");
    std::vector<std::string> colours(25, kNormalRow);
    colours[0] = colours[1] = kTitleColours;
    colours[8] = std::string(79, 'T') + "N";
    colours[22] = "-" + std::string(79, 'N');  // the shell writes in its own colours
    colours[24] = std::string(79, 'N') + "-";  // column 80 of the last row is never written
    if (no_color)
      colours.assign(25, std::string(80, '-'));
    ExpectScreen(screen, glyphs, colours);
    EXPECT_EQ(session.Query("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 22 1");
    EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR1.LOG"));
  }
}

TEST(TerminalRun, FatalLineIsShownOnTheScreenAndExitsWith1) {
  Host host(SmallHost());
  fs::remove(host.main_dir() / "database.cfg");
  TmuxSession session;
  ASSERT_TRUE(session.Start(PexorCommand(host, "2024-06-15 13:07:45", "1 NETWORKID=2")))
      << "tmux is needed for this test";
  ASSERT_TRUE(session.WaitForFile("status"));
  EXPECT_EQ(session.Status(), "1\n");
  const VtReplay screen =
      session.CaptureWhen([](const VtReplay& shown) { return ShellHasWritten(shown, 6); });
  std::vector<std::string> glyphs(25, std::string(80, ' '));
  glyphs[0] = Padded(kTitleLine1);
  glyphs[1] = Padded(kTitleLine2);
  glyphs[4] = Padded("*** Fatal Error - Unable to locate DATABASE.CFG ***");
  glyphs[5] = Padded("X");
  std::vector<std::string> colours(25, kNormalRow);
  colours[0] = colours[1] = kTitleColours;
  colours[5] = "-" + std::string(79, 'N');
  colours[24] = std::string(79, 'N') + "-";
  ExpectScreen(screen, glyphs, colours);
  EXPECT_TRUE(fs::exists(host.main_dir() / "PEXOR1.LOG"));
}

// The real clock: faketime would stand between the shell and pexor and take the signal
// itself. The first base, sparse and large, keeps the scan going for seconds.
TEST(TerminalRun, InterruptEndsTheRunBySigintAndRestoresTheTerminal) {
  Host host({"--areas", "2", "--networks", "1"});
  fs::resize_file(host.message_dir() / "CHAT1.DAT", std::uintmax_t{8} << 30);
  TmuxSession session;
  ASSERT_TRUE(session.Start(PexorCommand(host, "", "1 NETWORKID=1")))
      << "tmux is needed for this test";
  // The heading is up and the bar is drawn: the scan of the first base is under way.
  const VtReplay running = session.CaptureWhen([](const VtReplay& shown) {
    return RowGlyphs(shown, 9, 1, 20) == U"Message or File Area" &&
           shown.At(25, 6).glyph == U'\u2500';
  });
  ASSERT_EQ(RowGlyphs(running, 25, 6, 7), U"\u2500\u2500");
  session.SendKeys("C-c");
  ASSERT_TRUE(session.WaitForFile("status"));
  EXPECT_EQ(session.Status(), "130\n");  // 128 + SIGINT: the signal ended it
  // Colours reset and the cursor shown, below row 25: the screen moved up one row, the
  // bar with it, and the shell writes in its own colours.
  const VtReplay restored =
      session.CaptureWhen([](const VtReplay& shown) { return ShellHasWritten(shown, 25); });
  EXPECT_EQ(RowGlyphs(restored, 8, 1, 20), U"Message or File Area");
  EXPECT_EQ(restored.At(24, 6).glyph, U'\u2500');
  EXPECT_EQ(ColourLetter(restored.At(25, 1)), '-');
  EXPECT_EQ(session.Query("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 24 1");
  // The run did not finish: its marker stays, its last line the open of the base.
  const std::string log = ReadBytes(host.main_dir() / "PEXOR1.LOG");
  EXPECT_TRUE(log.ends_with("\r\nC:\\BBS\\MSGS\\CHAT1.DAT,RANDOM,READ,2,582\r\n")) << log;
}

}  // namespace
}  // namespace pexor::testing
