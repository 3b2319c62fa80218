/*
 * Runs the probe, alone or under a shell or tmux, in a terminal that the rig emulates, and checks
 * what the user would see: picture, cursor, keys, terminal modes and exit code. A test waits until
 * a text is shown before it types, resizes or sends a signal, because the program on the other
 * side runs at its own pace. The helpers at the top read /proc for what a screen cannot tell,
 * whether a process is stopped and how much processor time a group uses.
 */
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rig/rig.h"

namespace {

using rig::Installation;
using rig::Terminal;
using testing::HasSubstr;
using testing::Not;

/// The fields of each process's stat line after its name, which may hold blanks.
std::vector<std::vector<std::string>> process_stats() {
  std::vector<std::vector<std::string>> stats;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    std::string stat;
    // Entries that are no process have no such file, and a process may end before it is read. Both
    // leave the line empty, and it is skipped below.
    std::getline(std::ifstream(entry->path() / "stat"), stat);
    // The last bracket counts, since a name may contain one itself: "7 (a) b) S 1" must give S as
    // its first field.
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(stat.substr(name_end + 1));
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // The callers use the fields up to index 12 without a check, so shorter lines are dropped
    // here.
    if (words.size() > 12) stats.push_back(std::move(words));
  }
  return stats;
}

/// The processor time that the processes of a group have used so far, in clock ticks. The fields
/// after the name: state, parent, group and eight more, then user and system time.
long ticks_of_group(int group) {
  long ticks = 0;
  for (const auto& fields : process_stats()) {
    // Processes that have ended are no longer listed, and their time drops out of the sum.
    if (std::stol(fields[2]) == group) ticks += std::stol(fields[11]) + std::stol(fields[12]);
  }
  return ticks;
}

/// The state of the first child of a process, such as 'S' or 'T' for stopped; 0 without one.
char state_of_child(int parent) {
  for (const auto& fields : process_stats()) {
    if (std::stol(fields[1]) == parent) return fields[0].front();
  }
  return 0;
}

/// Whether the group stays almost idle for half a second.
bool stays_idle(int group) {
  const long before = ticks_of_group(group);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A twentieth of a second of processor time is allowed, a tenth of the time slept. With 100
  // ticks a second that is 5 ticks.
  return ticks_of_group(group) - before <= sysconf(_SC_CLK_TCK) / 20;
}

TEST(Terminal, ShowsColoursAndBoxCharactersAndLeavesThemAboveThePrompt) {
  // The last name is unknown to the terminal database, and the picture must be the same with it.
  for (const char* const term : {"xterm-256color", "tmux-256color", "no-such-terminal"}) {
    const Installation site;
    Terminal terminal(site, {PROBE, "draw", "2", "3", "30", "\xC9\xCD\xBB \x11\xD9", "acknowledge"},
                      {.term = term});
    ASSERT_TRUE(terminal.shows(2, "   ╔═╗ ◄┘")) << term;
    EXPECT_EQ(terminal.attribute({2, 3}), 0x1E);
    EXPECT_EQ(terminal.cursor(), (host::Position{2, 8}));
    terminal.type("x");
    EXPECT_EQ(terminal.exit_code(), 0);
    EXPECT_EQ(terminal.row(2), "   ╔═╗ ◄┘");
    // The cursor ends up below the picture, so that the prompt does not overwrite it.
    EXPECT_EQ(terminal.cursor(), (host::Position{3, 0}));
    EXPECT_TRUE(terminal.modes_are_sane());
  }
}

// Shared by the two tests below, which must send their keys in this order. The first line is
// exactly 80 columns wide, so the blank after its last pair wraps and starts the second. From
// Insert on, the pairs carry an i.
const std::string bios_codes =
    "0/59 0/60 0/61 0/62 0/63 0/64 0/65 0/66 0/67 0/68 0/15 0/72 0/80 0/75 0/77 0/115\n"
    " 0/116 0/71 0/79 0/73 0/81 0/82i 0/83i 8/14i 127/14i 13/28i 130/0i 27/1i\n";

TEST(Terminal, XtermKeysArriveWithTheirBiosCodes) {
  const Installation site;
  Terminal terminal(site, {PROBE, "keys"});
  ASSERT_TRUE(terminal.shows("ready"));
  // The single Esc has to be last, as bytes after it could make a sequence with it. In a terminal
  // \177 is Backspace, 8/14, and \b gives 127/14, whereas a script's \b gives 8/14.
  terminal.type(
      "\033OP\033OQ\033OR\033OS\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~"
      "\033[24~"  // F12 is no key here, and above all no Esc.
      "\033[Z\033[A\033OB\033[D\033[C\033[1;5D\033[1;5C\033[H\033[F\033[5~\033[6~"
      "\033[2~\033[3~\177\b\ré\033");
  EXPECT_TRUE(terminal.shows(bios_codes));
}

TEST(Terminal, TmuxKeysArriveWithTheirBiosCodes) {
  const Installation site;
  // A socket of its own keeps this server apart from one that the user may be running.
  const std::string socket = site.scratch() / "tmux";
  const auto tmux = [&](rig::Command words) {
    words.insert(words.begin(), {"tmux", "-u", "-S", socket});
    return site.run(words).log;
  };
  const auto shows = [&](const std::string& text) {
    // The pane fills while the test goes on, so it is captured again until the text turns up.
    return rig::eventually([&] { return tmux({"capture-pane", "-p"}).find(text) != text.npos; });
  };
  tmux({"new-session", "-d", "-x", "80", "-y", "25", "env", "TERM=tmux-256color", PROBE, "keys"});
  EXPECT_TRUE(shows("ready"));
  tmux({"send-keys", "F1",    "F2", "F3",   "F4",     "F5",    "F6",     "F7",      "F8",    "F9",
        "F10",       "BTab",  "Up", "Down", "Left",   "Right", "C-Left", "C-Right", "Home",  "End",
        "PPage",     "NPage", "IC", "DC",   "BSpace", "C-u",   "Enter",  "é",       "Escape"});
  EXPECT_TRUE(shows(bios_codes)) << tmux({"capture-pane", "-p"});
  // The server runs on its own and would outlive the test.
  tmux({"kill-server"});
}

TEST(Terminal, ShortTerminalSlidesToTheLastRowAndResizingRepaints) {
  const Installation site;
  // With 24 rows for a screen of 25, one row is out of sight. Text in row 24 moves the view down,
  // so that it shows in the terminal's row 23; once it is overwritten in black on black, the view
  // moves back to the top.
  Terminal terminal(site,
                    {PROBE, "draw", "0", "70", "7", "top right", "acknowledge",  //
                     "draw", "24", "0", "7", "last row", "acknowledge",          //
                     "draw", "24", "0", "0", "last row", "acknowledge"},
                    {.rows = 24});
  ASSERT_TRUE(terminal.shows(0, "top right"));
  terminal.type("x");
  ASSERT_TRUE(terminal.shows(23, "last row"));
  terminal.type("x");  // black on black is nothing to show
  ASSERT_TRUE(terminal.shows(0, "top right"));
  // The text starts at column 70, so 73 columns have room for "top" but not for "right".
  terminal.resize(10, 73);
  ASSERT_TRUE(terminal.stops_showing("right"));
  terminal.resize(30, 100);
  EXPECT_TRUE(terminal.shows(0, "top right"));
}

TEST(Terminal, TooSmallATerminalSaysSoInItsLastRowUntilItIsResized) {
  struct Case {
    int rows, columns;
    std::string notice;
  };
  // Sizes are given as rows and columns here but shown as columns x rows. The wording depends on
  // the width: 79 columns take the full sentence, 40 the short form with both sizes, and 20 just
  // the size needed.
  const std::vector<Case> cases{
      {10, 40, " Needs 80 x 24, has 40 x 10"},
      {23, 80, " The workbench needs a terminal of 80 x 24 or more; this one has 80 x 23."},
      {30, 79, " The workbench needs a terminal of 80 x 24 or more; this one has 79 x 30."},
      {30, 20, " Needs 80 x 24"},
  };
  for (const auto& [rows, columns, notice] : cases) {
    const Installation site;
    Terminal terminal(site,
                      {PROBE, "draw", "0", "0", "7", "top", "draw", "22", "2", "7", "question",
                       "draw", "23", "2", "7", "keys", "decide"},
                      {.rows = rows, .columns = columns});
    // The picture has 25 rows, so in a terminal of 30 the notice stands in row 24; in one of 10 it
    // stands in row 9.
    const int notice_row = std::min(rows, 25) - 1;
    ASSERT_TRUE(terminal.shows(notice_row, notice)) << rows << " x " << columns;
    EXPECT_EQ(terminal.row(0), "top");
    // The smallest size that is enough. With 23 rows the notice lay over "question", which must
    // now be back.
    terminal.resize(24, 80);
    ASSERT_TRUE(terminal.stops_showing("80 x 24"));
    EXPECT_EQ(terminal.row(22), "  question");
    EXPECT_EQ(terminal.row(23), "  keys");
    terminal.resize(rows, columns);
    ASSERT_TRUE(terminal.shows(notice_row, notice));
    // The key is taken even while the notice is up.
    terminal.type("y");
    EXPECT_TRUE(terminal.stops_showing("80 x 24")) << "the shell's prompt takes its place";
    EXPECT_EQ(terminal.exit_code(), 0);
  }
}

TEST(Terminal, ModesComeBackAfterSignalsAlsoWhileAChildRuns) {
  for (const int signal : {SIGTERM, SIGABRT, SIGSEGV, SIGHUP}) {
    const Installation site;
    Terminal terminal(site, {PROBE, "run", PROBE, "1", "keys"});
    ASSERT_TRUE(terminal.shows("ready"));
    // Shows that the modes really were changed, without which the check after the signal would
    // prove nothing.
    EXPECT_FALSE(terminal.modes_are_sane());
    terminal.process().signal(signal);
    // Waits for the end of the program, so the modes are looked at after it had its chance to
    // restore them.
    const int code = terminal.exit_code();
    EXPECT_TRUE(terminal.modes_are_sane()) << signal;
    // A sanitizer turns a segmentation fault into an exit code of its own.
    if (signal == SIGSEGV) continue;
    // A hang-up ends the program in an orderly way with 2; the other signals show as a shell
    // reports them, such as 143 for SIGTERM.
    EXPECT_EQ(code, signal == SIGHUP ? 2 : 128 + signal);
  }
}

TEST(Terminal, CtrlZGivesTheShellItsTerminalAndFgRepaints) {
  Installation site;
  site.environment["PS1"] = "shell>";
  // An interactive shell writes its prompt to standard error, which is therefore sent to the
  // terminal as well.
  Terminal terminal(site, {"sh", "-c", "exec sh -i 2>&1"});
  ASSERT_TRUE(terminal.shows("shell>"));
  terminal.type(PROBE " run " PROBE " 1 keys\r");
  ASSERT_TRUE(terminal.shows(0, "ready"));
  // This byte is Ctrl+Z.
  terminal.type("\032");
  ASSERT_TRUE(terminal.shows("shell>"));
  EXPECT_TRUE(terminal.modes_are_sane());
  terminal.type("fg\r");
  ASSERT_TRUE(terminal.stops_showing("shell>"));
  terminal.type("a");
  // The key typed after fg reaches the child, so both processes were stopped and went on together.
  EXPECT_TRUE(terminal.shows("ready\n97/30"));
}

TEST(Terminal, AJobInTheBackgroundLeavesTheModesAloneAndStopsForAKey) {
  Installation site;
  site.environment["PS1"] = "shell>";
  Terminal terminal(site, {"sh", "-c", "exec sh -i 2>&1"});
  ASSERT_TRUE(terminal.shows("shell>"));
  // The first "ready" comes from the print step and the second from the keys step, which then
  // wants a key that a background job may not read.
  terminal.type(PROBE " print ready keys &\r");
  ASSERT_TRUE(terminal.shows(0, "readyready"));
  // The job is a child of the shell, and T means that it was stopped and neither ended nor went on
  // trying.
  ASSERT_TRUE(terminal.reaches([&] { return state_of_child(terminal.process().id()) == 'T'; }));
  EXPECT_TRUE(terminal.modes_are_sane());
  terminal.type("fg\r");
  ASSERT_TRUE(terminal.stops_showing("shell>"));
  terminal.type("a");
  EXPECT_TRUE(terminal.shows("97/30"));
}

TEST(Terminal, WaitingForAKeyOrForAChildTakesNoProcessor) {
  const Installation site;
  Terminal terminal(site, {PROBE, "run", PROBE, "3", "print", "child\n", "acknowledge",  //
                           "print", "parent\n", "acknowledge"});
  ASSERT_TRUE(terminal.shows("child"));
  // The child waits for a key and the parent for the child; both are in the group, so either of
  // them spinning would be noticed. After the x the parent waits alone.
  EXPECT_TRUE(stays_idle(terminal.process().id()));
  terminal.type("x");
  ASSERT_TRUE(terminal.shows("parent"));
  EXPECT_TRUE(stays_idle(terminal.process().id()));
  terminal.type("x");
  EXPECT_EQ(terminal.exit_code(), 0);
}

TEST(Terminal, HangUpEndsEvenAnAcknowledgement) {
  const Installation site;
  Terminal terminal(site, {PROBE, "print", "ready", "acknowledge"});
  ASSERT_TRUE(terminal.shows("ready"));
  // The end of a script lets an acknowledgement pass, but a lost terminal does not: the program
  // ends with 2.
  terminal.hang_up();
  EXPECT_EQ(terminal.exit_code(), 2);
}

TEST(Terminal, ProgressIsShownAndCtrlCReachesTheHandlerOrEndsOnlyTheChild) {
  const Installation site;
  Terminal terminal(site, {PROBE, "on-break", "print", "working\n", "work",  //
                           "run", PROBE, "1", "keys", "acknowledge"});
  ASSERT_TRUE(terminal.shows("working"));
  // The parent has a handler, so Ctrl+C prints "break" and the work goes on until the x.
  terminal.type(rig::key::ctrl_c);
  ASSERT_TRUE(terminal.shows("break"));
  terminal.type("x");
  ASSERT_TRUE(terminal.shows("ready"));
  // The child has set no handler and is ended. Its status is 256, apart from the 512 of a child
  // killed by another signal, and the parent lives on to print it.
  terminal.type(rig::key::ctrl_c);
  EXPECT_TRUE(terminal.shows("working\nbreak\nready\nstatus 256\n\n"));
}

TEST(Terminal, ChildDrawsOnItsParentsScreenWithoutRepaintingIt) {
  const Installation site;
  Terminal terminal(site, {PROBE, "print", "parent, ", "acknowledge",  //
                           "run", PROBE, "2", "print", "child, ", "acknowledge"});
  ASSERT_TRUE(terminal.shows("parent,"));
  // Marks where the output stood before the child started; "parent" after this point would mean
  // that the screen was painted anew.
  const std::size_t painted = terminal.output().size();
  terminal.type("x");
  // The status comes after the child's end, so the output checked next covers its whole run.
  ASSERT_TRUE(terminal.shows(0, "parent, child, status 0"));
  EXPECT_THAT(terminal.output().substr(painted), Not(HasSubstr("parent")));
}

}  // namespace
