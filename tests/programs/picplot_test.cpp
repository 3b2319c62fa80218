/*
 * Feeds PICPLOT with intermediate files and checks the plotter commands that come out, the
 * messages, the exit codes and the files left behind. A test sets up a PlotSite with a hardware
 * file and PO and CP lines in PARAMS.DAT, writes A.INT and runs the program with a script or in a
 * terminal. Output goes to a file in the design or to a port, and WORKBENCH_ variables put a plain
 * file, a FIFO or a pseudo-terminal behind that port. Many tests take the bytes of an undisturbed
 * plot first and compare what a port received with them.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "../plot/plot_site.h"
#include "whole_system.h"

namespace {

using namespace std::string_literals;
using plot_test::PlotSite;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

/// At an x scale of 1.5455, a text is as large as its cell says.
const std::string title = "T 1.5455,2,0,2,A.TST,stamp,a, b\n";
// The least that can be plotted: the title has to be the first line and a page line the second.
const std::string first_page = title + "P 1,1,1\n";
// Both prompts appear on row 24 of the screen. ENTER goes on from either, and escape gives up.
const std::string not_on_line = "G2 Output device is not on-line. [ENTER to retry, ESC to exit].";
const std::string interrupt_prompt = "G299  User Interrupt. [ENTER to continue, ESC to exit.]";

/// What PLOT.OUT gets for this intermediate file, which is there again afterwards.
std::string plot_of(const PlotSite& site, const std::string& intermediate) {
  site.write("A.INT", intermediate);
  // A.INT survives a run with DEL, so callers can start another run on it without writing it
  // again.
  const auto outcome = site.run({"PICPLOT", "C:\\PROGRAMS", "A.INT", "DEL"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.log;
  return site.read("PLOT.OUT");
}

/// More than a pseudo-terminal or a FIFO holds.
std::string long_picture() {
  std::string lines = first_page;
  // The coordinate differs from line to line, so a lost or doubled stretch changes the output.
  for (int n = 0; n < 8000; ++n) lines += "V 0,0," + std::to_string(n) + ",1\n";
  return lines;
}

/// Appends whatever has arrived.
void receive(const host::Descriptor& line, std::string& received) {
  std::array<char, 4096> bytes;
  // The descriptor has to be non-blocking: read then gives -1 when nothing is waiting and 0 at the
  // end, and both stop the loop. A blocking one would hang here.
  for (ssize_t count; (count = read(line.get(), bytes.data(), bytes.size())) > 0;) {
    received.append(bytes.data(), count);
  }
}

/// Puts a pseudo-terminal behind the port, and gives the plotter's end of it.
host::Descriptor connect_plotter(PlotSite& site, const std::string& port) {
  // O_NONBLOCK is what receive relies on, and O_NOCTTY keeps the line from becoming the test's own
  // controlling terminal.
  host::Descriptor line(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  // The other end cannot be opened before it is unlocked.
  unlockpt(line.get());
  site.environment["WORKBENCH_" + port] = ptsname(line.get());
  return line;
}

TEST(Picplot, PagesBecomeHpgl) {
  const PlotSite site;
  site.set_hardware("S1000,800\nT0,1\nB80\n");
  // Longer than the plot to come, so an old file that was only written over would show its
  // question marks at the end.
  site.write("PLOT.OUT", std::string(2000, '?'));
  // Both pages begin with the same title block. The byte 3 ends an HP-GL label.
  const std::string page_start =
      "IW;IP0,0,1000,800;SR3.630000,9.075000;SP1;PU,0,912;LBa, b\3SP1;PU,-234,912;";
  // Coordinates are scaled by 1.5455 and 2 and rounded down: 100,10 becomes 154,20, and -1 becomes
  // -2. A line that starts where the pen stands gets no PU. The first C text is cut to its 5
  // characters, and its byte 3 becomes a space, as it would end the label early. P gives row,
  // column and page, so P 2,3,4 is page 4. The suffix s keeps the leading zero byte, at which a
  // plain literal would end.
  EXPECT_EQ(plot_of(site, first_page + "S 3,0,0\nV 0,0,100,10\nV 100,10,-1,10\n"
                                       "C 0,5,20,40,5,a,\3INx\nV -1,10,0,0\nA 1\n"
                                       "P 2,3,4\nS 1,5,0\nS 1,6,0\nV 0,0,0,1\n"
                                       "C 0,0,20,40,9,x\nC 0,0,20,39,2,xy"),
            "\0<"s + page_start + "LBstamp\3IW0,0,1000,800;SR2.200000,5.500000;" +
                "SP3;LT;PU,0,0;PD,154,20;PD,-2,20;PU,0,10;SR2.000000,5.000000;LBa, IN\3" +
                "PU,-2,20;PD,0,0;SP;PU,1000,800;|" + page_start +
                "LBPage 4, Row 2, Col 3\3IW0,0,1000,800;SR2.000000,5.000000;" +
                "SP1;LT6;SP1;LT;PU,0,0;PD,0,2;PU,0,0;LBx\3PU,0,0;SR2.000000,4.875000;LB//\3" +
                "SP;PU,1000,800;|>");
  // The A element leaves no trace in the plot and only causes this warning; the run before it
  // exited with 0.
  EXPECT_THAT(site.picplot().log, HasSubstr("G212  ARC elements are not supported"));
  EXPECT_FALSE(site.exists("A.INT"));
}

TEST(Picplot, RotationAndParking) {
  const PlotSite site;
  // The third field turns the page: 1 gives RO90 and exchanges the sides, so 1000 by 800 is
  // plotted as 800 by 1000.
  const std::string turned = "T 1.5455,2,1,1,,,\nP 1,1,1\n";
  site.set_hardware("S1000,800\n");
  EXPECT_EQ(plot_of(site, turned),
            "\0<RO90;IW;IP0,0,800,1000;SR4.537500,7.260000;IW0,0,800,1000;SR2.750000,4.400000;"
            "SP;PU,0,1000;|>"s);
  // The last PU parks the pen, and its place depends on the length. An upright page of 11000 parks
  // at 11000,800, but one of 11001 at 0,800. A turned page parks at 0,1000 for a length of 1000
  // and at 800,11000 for 11000.
  site.set_hardware("S11000,800\n");
  EXPECT_THAT(plot_of(site, turned), EndsWith("SP;PU,800,11000;|>"));
  EXPECT_THAT(plot_of(site, first_page), EndsWith("SP;PU,11000,800;|>"));
  site.set_hardware("S11001,800\n");
  EXPECT_THAT(plot_of(site, first_page), EndsWith("SP;PU,0,800;|>"));
}

TEST(Picplot, FatalErrorsEndTheOutputAndCleanUp) {
  struct Case {
    std::string intermediate, hardware, message, output_end;
  };
  // The name in the title has 30 characters and the message shows 25. The unknown tag is met only
  // after plotting has begun, so its output ends with a finished command before the closing >.
  const Case cases[] = {
      {"P 1,1,1\n", "", "G202  Initialisation failed : No title line in int file.", ">"},
      {title + "V\n", "", "G202  Initialisation failed : Page line not second.", ">"},
      {"T 1,1,0,1," + std::string(30, 'p') + ",s,d\n", "",
       "G215  Empty picture : " + std::string(25, 'p'), ">"},
      {first_page + "\n", "", "G211  Invalid intermediate file : UNKNOWN ELEMENT TAG.", ";>"},
      {first_page, "Y9", "G222  Syntax error in hardware file : Invalid Device Type", ">"},
      {first_page, "S0,800", "G222  Syntax error in hardware file : TEST", ">"},
      {first_page, "?\nE1,0", "G222  Syntax error in hardware file : TEST", ">"},
  };
  // The site serves all the cases, so the port's file, A.INT and the hardware file are written
  // anew for each.
  PlotSite site;
  site.environment["WORKBENCH_LPT1"] = site.path("PORT");
  for (const std::string device : {"LPT1", "plot.out"}) {
    site.set_parameter("PO TEST,A," + device);
    for (const auto& [intermediate, hardware, message, output_end] : cases) {
      SCOPED_TRACE(device + ": " + message);
      site.write("PORT", "");
      site.write("A.INT", intermediate);
      site.set_hardware(hardware);
      const auto outcome = site.picplot();
      EXPECT_EQ(outcome.exit_code, 99);
      // The mark follows directly, so the message must end where the case says.
      EXPECT_THAT(outcome.log, HasSubstr(message + " ◄┘"));
      EXPECT_FALSE(site.exists("A.INT"));
      // The plotter gets its reset, and a file on a disk only a whole plot.
      if (device == "LPT1") {
        EXPECT_THAT(site.read("PORT"), EndsWith(output_end));
      }
      EXPECT_FALSE(site.exists("PLOT.OUT"));
    }
  }
}

TEST(Picplot, FaultySettings) {
  const std::string g310 = "G310  Invalid CP line in PARAMS.DAT : ";
  // A CP line holds port, baud rate, parity, word length, stop bits and time out. Stop bits are
  // checked before the word length: 6,3 complains of the stop bits, and only 6,1 gets as far as
  // the word length. The first CP line is valid and fails because no port is connected.
  const std::pair<const char*, std::string> cases[] = {
      {"PO NONE,A,NUL", "G220  Hardware file not found : NONE"},
      {"PO TEST,B,NUL", "G221  Hardware option not found in file : TEST"},
      {"PO TEST,A,lpt2", "G207  Failed to open output device : LPT2"},
      {"PO TEST,A,no\\dir", "G207  Failed to open output device : NO\\DIR"},
      {"CP 1,110,e,7,2,0", "G207  Failed to open output device : COM"},
      {"CP", g310 + "port number."},
      {"CP 1,19200,M", g310 + "baud rate."},
      {"CP 1,9600,M", g310 + "parity."},
      {"CP 1,9600,N,6,3", g310 + "stop bits."},
      {"CP 1,9600,N,6,1", g310 + "word length."},
      {"CP 1,9600,N,8,1,", g310 + "time out."},
  };
  const PlotSite site;
  for (const auto& [line, message] : cases) {
    site.write("A.INT", first_page);
    // A CP case needs a device that uses the line, so COM is set first. A PO case then takes its
    // place.
    site.set_parameter("PO TEST,A,COM");
    site.set_parameter(line);
    const auto outcome = site.picplot();
    EXPECT_EQ(outcome.exit_code, 99);
    EXPECT_THAT(outcome.log, HasSubstr(message + " ◄┘"));
  }
  EXPECT_THAT(site.run({"PICPLOT", "."}).log, StartsWith("G201  Invalid number of parameters."));
  EXPECT_EQ(site.picplot().exit_code, 97);
  // No A.INT is written again for these runs, yet an incomplete PO line gives 96 and not the 97 of
  // the run before.
  for (const char* const line : {"PO", "PO TEST,,X", "PO TEST,A"}) {
    site.set_parameter(line);
    EXPECT_EQ(site.picplot().exit_code, 96) << line;
  }
}

TEST(Picplot, FailingDiskIsNoSuccess) {
  const std::string g209 = "G209  Failed to write to output device.";
  // The plot is written to a .$$$ file and renamed to PLOT.OUT at the end, so writing, closing and
  // renaming can each fail. The first rule lets 20 bytes through, which leaves a plot that has
  // been begun.
  const std::pair<rig::FaultRule, std::string> cases[] = {
      {{.call = rig::Call::write, .file = "*.$$$", .after = 20, .by_bytes = true}, g209},
      {{.call = rig::Call::close, .file = "*.$$$"}, g209},
      {{.call = rig::Call::rename, .file = "PLOT.OUT"}, g209},
      {{.call = rig::Call::read, .file = "A.INT"}, "G211  Invalid intermediate file : READ ERROR."},
  };
  for (const auto& [rule, message] : cases) {
    PlotSite site;
    site.write("A.INT", first_page);
    const rig::Fault fault(site, rule);
    const auto outcome = site.picplot();
    EXPECT_EQ(outcome.exit_code, 99);
    EXPECT_THAT(outcome.log, HasSubstr(message));
    // This remove does not mind a missing file, so it makes no difference whether the failed run
    // took A.INT with it. After it, the names must be those of a new site.
    std::filesystem::remove(site.path("A.INT"));
    EXPECT_EQ(site.names(), PlotSite().names()) << "no plot, whole or cut";
  }
}

TEST(Picplot, FullDeviceIsAFailureAndNoReasonToRetry) {
  const PlotSite site;
  site.write("A.INT", first_page);
  // Writing to /dev/full fails for want of space. As the link leads to a device, it is written
  // through and must still be there afterwards, unlike links to ordinary files.
  std::filesystem::create_symlink("/dev/full", site.path("PLOT.OUT"));
  const auto outcome = site.picplot();
  EXPECT_EQ(outcome.exit_code, 99);
  EXPECT_THAT(outcome.log, HasSubstr("G209  Failed to write to output device."));
  EXPECT_TRUE(std::filesystem::is_symlink(site.path("PLOT.OUT")));
}

TEST(Picplot, LinksInTheDesignAreReplacedAndWhatTheyLeadToIsLeftAlone) {
  // A link that leads nowhere is tried as well, because writing through it would create its
  // target.
  for (const bool target_exists : {true, false}) {
    SCOPED_TRACE(target_exists);
    const PlotSite site;
    for (const char* const name : {"A.INT", "PLOT.OUT"}) {
      const auto target = site.scratch() / name;
      if (target_exists) site.write(target, "outside");
      std::filesystem::create_symlink(target, site.path(name));
    }
    ASSERT_EQ(site.plotprep().exit_code, 0);
    ASSERT_EQ(site.run({"PICPLOT", "C:\\PROGRAMS", "A.INT"}).exit_code, 0);
    for (const char* const name : {"A.INT", "PLOT.OUT"}) {
      // symlink_status looks at the entry itself; asking about the path would follow a link and
      // accept it.
      EXPECT_TRUE(
          std::filesystem::is_regular_file(std::filesystem::symlink_status(site.path(name))))
          << name;
      EXPECT_EQ(site.exists(site.scratch() / name), target_exists) << name;
      EXPECT_EQ(site.read(site.scratch() / name), target_exists ? "outside" : "") << name;
    }
    EXPECT_THAT(site.read("A.INT"), StartsWith("T "));
    EXPECT_THAT(site.read("PLOT.OUT"), StartsWith("\0<"s));
  }
}

TEST(Picplot, NeverPlotsOverNorDeletesAFileThatTheRunReadsOrTheDesignNeeds) {
  // Some files appear in several spellings, in other case or with a detour over the parent
  // directory, because a comparison of plain text would miss them. LINK leads to REQUEST.DBF.
  std::vector<std::string> names{"DESIGN.DB",
                                 "design.db",
                                 "..\\SAMPLE\\DESIGN.DB",
                                 "BL.PTR",
                                 "LINK",
                                 "A.TST",
                                 "orders\\orders.dfd",
                                 "A.INT",
                                 ".\\a.int",
                                 "C:\\PROGRAMS\\PARAMS.DAT",
                                 "\\programs\\test.ghf",
                                 "C:\\PROGRAMS\\PLOTTER.GHF"};
  names.insert(names.end(), whole_system::lookalikes.begin(), whole_system::lookalikes.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const PlotSite site;
    ASSERT_EQ(site.plotprep().exit_code, 0);
    std::filesystem::create_symlink("REQUEST.DBF", site.path("LINK"));
    whole_system::make_lookalikes(site);
    site.set_parameter("PO TEST,a," + name);
    // A.INT is in this snapshot, so the refused run must leave it as plotprep made it.
    const whole_system::Files before = whole_system::files(site);
    const auto outcome = site.run({"PICPLOT", "C:\\PROGRAMS", "A.INT"});
    EXPECT_EQ(outcome.exit_code, 99);
    EXPECT_THAT(outcome.log,
                HasSubstr("G207  Failed to open output device : " + host::to_upper(name) + " ◄┘"));
    whole_system::expect_same(whole_system::files(site), before);
  }
  // Nor is a file that the design needs deleted as the intermediate file.
  names = {"DESIGN.DB", "bl.ptr", "C:\\PROGRAMS\\PARAMS.DAT", "A.TST"};
  // Here the name is the intermediate file itself, and the D asks for its deletion after the run.
  names.insert(names.end(), whole_system::lookalikes.begin(), whole_system::lookalikes.end());
  for (const std::string& name : names) {
    const PlotSite site;
    whole_system::make_lookalikes(site);
    const whole_system::Files before = whole_system::files(site);
    EXPECT_EQ(site.run({"PICPLOT", "C:\\PROGRAMS", name, "D"}).exit_code, 99) << name;
    whole_system::expect_same(whole_system::files(site), before);
  }
}

/// The largest that any program started so far has grown to.
long largest_program_in_megabytes() {
  // Counts only children that have ended and been waited for, in kilobytes on Linux. It is a
  // maximum and does not fall again, so an earlier large program counts in later calls too.
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

TEST(Picplot, HugeLineInAnyFileIsNotHeld) {
  struct Case {
    std::filesystem::path file;
    std::string text;
    std::string program;
    int exit_code;
  };
  const std::string intermediate = first_page + "V 0,0,9,9\n";
  // Both temporary sites live until the end of the statement, so the file of the second is still
  // there when the first reads it.
  const std::string params = PlotSite().read(PlotSite().programs() / "PARAMS.DAT");
  const Case cases[] = {
      {"C/PROGRAMS/PARAMS.DAT", params, "PLOTPREP", 0},
      {"C/PROGRAMS/PARAMS.DAT", params, "PICPLOT", 0},
      {"C/PROGRAMS/TST.GDF", plot_test::definitions, "PLOTPREP", 0},
      {"C/PROGRAMS/TEST.GHF", plot_test::hardware, "PLOTPREP", 99},
      {"C/PROGRAMS/TEST.GHF", plot_test::hardware, "PICPLOT", 99},
      {"A.TST", plot_test::picture_header + "I 0,0,1000,1000,100,90,0,\n", "PLOTPREP", 0},
      {"A.INT", intermediate, "PICPLOT", 99},
  };
  // The padded file is tolerated in PARAMS.DAT, TST.GDF and A.TST, while TEST.GHF and A.INT end
  // the run with 99.
  for (const auto& [file, text, program, exit_code] : cases) {
    SCOPED_TRACE(file.string() + " " + program);
    PlotSite site;
    // Memory that is given back must count as given back.
    site.environment["ASAN_OPTIONS"] += ":quarantine_size_mb=0";
    site.write("A.INT", intermediate);
    // A bare name belongs to the design directory, and one with directories starts at the scratch
    // directory.
    const auto path = file.has_parent_path() ? site.scratch() / file : site.path(file);
    site.write(path, rig::dos(text));
    // A hole, which reads as a line of zeros without an end.
    std::filesystem::resize_file(path, std::uintmax_t{300} << 20);
    EXPECT_EQ(site.run({program, "C:\\PROGRAMS", "A.INT", "A.TST"}).exit_code, exit_code);
    // The hole makes the file 300 MB long, so a program that held the line would go far beyond
    // 150.
    EXPECT_LT(largest_program_in_megabytes(), 150);
  }
}

TEST(Picplot, FormPauseComesBeforeEveryPage) {
  PlotSite site;
  // U1 asks for a new form before each page.
  site.set_hardware("U1\n");
  site.write("A.INT", first_page + "P 1,2,2\n");
  // The one ENTER answers the pause of the first page, and the script ends at that of the second.
  EXPECT_EQ(site.picplot("\r").exit_code, 2) << "the end of a script is no answer";

  const std::string prompt = "G2 Insert new form now. [ENTER to continue, ESC to exit.]";
  site.environment["WORKBENCH_LPT1"] = site.path("PORT");
  site.set_parameter("PO TEST,A,LPT1");
  rig::Terminal terminal(site, site.picplot_command);
  ASSERT_TRUE(terminal.shows(24, prompt));
  // Nothing of the page may reach the port before the form is in, only the opening <.
  EXPECT_EQ(site.read("PORT"), "<");
  terminal.type(rig::key::ctrl_c);
  ASSERT_TRUE(terminal.shows(24, interrupt_prompt));
  // Going on after the interrupt leads back to the same question and does not count as its answer.
  terminal.type("\r");
  ASSERT_TRUE(terminal.shows(24, prompt));
  // The x is no answer and is passed over; the ENTER behind it starts the first page.
  terminal.type("x\r");
  ASSERT_TRUE(terminal.shows(14, "║     Page   2 of   2      ║"));
  ASSERT_TRUE(terminal.shows(24, prompt));
  EXPECT_EQ(terminal.row(12), std::string(26, ' ') + "║           A.TST          ║");
  terminal.type(rig::key::escape);
  ASSERT_TRUE(terminal.shows(24, "G299  User abort. ◄┘"));
  terminal.type("\r");
  EXPECT_EQ(terminal.exit_code(), 99);
  // Even after an abort the begun page is closed before the final >, so the plotter is left in
  // order.
  EXPECT_THAT(site.read("PORT"), EndsWith(";|>"));
}

TEST(Picplot, StopLeavesNoPartOfAPlot) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    PlotSite site;
    site.set_hardware("U1\n");
    site.write("A.INT", first_page + "V 0,0,9,9\nP 1,2,2\nV 0,0,9,9\n");
    // The list of names at the end must equal that of a new site, so this older plot has to be
    // gone as well.
    site.write("PLOT.OUT", "an older plot");
    rig::Terminal terminal(site, {"PICPLOT", "C:\\PROGRAMS", "A.INT"});
    ASSERT_TRUE(terminal.shows(24, "G2 Insert new form now."));
    terminal.type("\r");
    ASSERT_TRUE(terminal.shows(14, "Page   2 of   2"));
    ASSERT_TRUE(terminal.shows(24, "G2 Insert new form now."));
    terminal.process().signal(signal);
    // SIGINT is treated like ctrl_c and asks first, while the other two signals end the run
    // without a question.
    if (signal == SIGINT) {
      ASSERT_TRUE(terminal.shows(24, interrupt_prompt));
      terminal.type(rig::key::escape);
    }
    EXPECT_NE(terminal.exit_code(), 0);
    site.remove("A.INT");
    EXPECT_EQ(site.names(), PlotSite().names());
  }
}

TEST(Picplot, EveryDeviceNameReachesItsPort) {
  struct Case {
    std::string device, port;
    bool start_up_byte;
  };
  // The flag says whether the leading zero byte of a plot to a file is sent to the port too. LPT1
  // with a colon gets it, LPT1 alone or with spaces behind it does not.
  const Case cases[] = {{"prn", "LPT1", false},  {"Lpt2", "LPT2", false},  {"LPT3", "LPT3", false},
                        {"LPT1:", "LPT1", true}, {"AUX", "COM1", true},    {"COM1", "COM1", true},
                        {"COM", "COM1", true},   {"LPT1  ", "LPT1", false}};
  for (const auto& [device, port, start_up_byte] : cases) {
    PlotSite site;
    const std::string plot = plot_of(site, first_page);
    site.environment["WORKBENCH_" + port] = site.path("PORT");
    site.set_parameter("PO TEST,A," + device);
    EXPECT_EQ(site.picplot().exit_code, 0) << device;
    // Dropping one character from the plot in the file removes just that zero byte.
    EXPECT_EQ(site.read("PORT"), plot.substr(start_up_byte ? 0 : 1)) << device;
  }
  const PlotSite site;
  const std::string plot = plot_of(site, first_page);
  // Spaces after the option and the file name do not count, so the file is PLOT.HPG without any.
  site.set_parameter("PO TEST ,A,plot.hpg  ");
  EXPECT_EQ(site.picplot().exit_code, 0);
  EXPECT_EQ(site.read("PLOT.HPG"), plot);
  EXPECT_THAT(site.names(), testing::Not(testing::Contains(StartsWith("PLOT.HPG "))));
}

TEST(Picplot, DeviceThatIsOffAtTheStartCanBeSwitchedOn) {
  for (const std::string device : {"LPT1", "AUX", "COM", "PIPE"}) {
    SCOPED_TRACE(device);
    PlotSite site;
    const std::string plot = plot_of(site, first_page);
    // A FIFO that nobody reads refuses a non-blocking writer, much as a device that is switched
    // off.
    mkfifo(site.path("PIPE").c_str(), 0600);
    site.environment["WORKBENCH_LPT1"] = site.environment["WORKBENCH_COM1"] = site.path("PIPE");
    site.set_parameter("PO TEST,A," + device);
    rig::Terminal terminal(site, site.picplot_command);
    ASSERT_TRUE(terminal.shows(24, not_on_line));

    // The reader has to be there before ENTER is typed, or the retry fails again. O_NONBLOCK lets
    // it open without waiting for a writer.
    const host::Descriptor line(open(site.path("PIPE").c_str(), O_RDONLY | O_NONBLOCK));
    terminal.type("\r");
    EXPECT_EQ(terminal.exit_code(), 0);
    std::string received;
    // The program has ended by now; what it wrote stays in the FIFO because this end was open all
    // the time.
    receive(line, received);
    EXPECT_EQ(received, plot.substr(device == "LPT1" ? 1 : 0));
    // For PIPE the device is a name in the design directory, and it must be written to, not
    // replaced by a file.
    EXPECT_TRUE(std::filesystem::is_fifo(site.path("PIPE")));
  }
}

TEST(Picplot, SerialLineThatStallsLosesAndDoublesNothing) {
  PlotSite site;
  const std::string plot = plot_of(site, long_picture());
  const host::Descriptor line = connect_plotter(site, "COM2");
  site.set_parameter("PO TEST,A,COM");
  // COM takes its port from this line, here COM2. The picture is more than the line holds and
  // nobody reads yet, so with a time out of 0 the run soon asks.
  site.set_parameter("CP 2,1200,o,8,2,0");
  rig::Terminal terminal(site, site.picplot_command);
  ASSERT_TRUE(terminal.shows(24, not_on_line));
  termios modes{};
  tcgetattr(line.get(), &modes);
  EXPECT_EQ(cfgetospeed(&modes), speed_t{B1200});
  // Two stop bits and odd parity, as 2 and o in the CP line say.
  EXPECT_EQ(modes.c_cflag & (CSTOPB | PARODD), tcflag_t{CSTOPB | PARODD});

  std::string received;
  terminal.type("\r");
  // The line is emptied each time the condition is tested; otherwise the plot would stall again.
  // The > is the last byte of a plot.
  EXPECT_TRUE(terminal.reaches([&] {
    receive(line, received);
    return received.ends_with('>');
  }));
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_TRUE(received == plot);
  EXPECT_THAT(terminal.text(), HasSubstr("G2 Plotting .."));
}

TEST(Picplot, EscapeAndCtrlCInterruptAnEndlessWait) {
  PlotSite site;
  site.set_hardware("E1,0\n");
  site.write("A.INT", long_picture());
  const host::Descriptor line = connect_plotter(site, "COM1");
  site.set_parameter("PO TEST,A,COM");
  // With a time out of 9999 the wait does not end by itself within the test, so only keys can
  // interrupt it.
  site.set_parameter("CP 1,9600,N,8,1,9999");
  rig::Terminal terminal(site, site.picplot_command);
  ASSERT_TRUE(terminal.shows(24, "G2 Plotting .."));
  terminal.type(rig::key::escape);
  ASSERT_TRUE(terminal.shows(24, interrupt_prompt));
  terminal.type("\r");
  ASSERT_TRUE(terminal.shows(24, "G2 Continuing ."));
  terminal.type(rig::key::ctrl_c);
  ASSERT_TRUE(terminal.shows(24, interrupt_prompt));
  terminal.type(rig::key::escape);
  // Giving up at this prompt exits with 98, while escape at the pause for a new form gives 99.
  EXPECT_EQ(terminal.exit_code(), 98);
  EXPECT_TRUE(terminal.modes_are_sane());
  EXPECT_FALSE(site.exists("A.INT"));
}

TEST(Picplot, WaitsWhileAReportKeepsThePrinterPort) {
  PlotSite site;
  site.environment["WORKBENCH_LPT1"] = site.path("PORT");
  site.set_parameter("PO TEST,A,LPT1");
  site.write("A.INT", first_page);
  // This run has the port to itself and gives the bytes to compare with.
  ASSERT_EQ(site.picplot().exit_code, 0);
  const std::string alone = site.read("PORT");
  site.remove("PORT");

  // What a report at the printer does: it keeps the port's file for itself.
  auto in_use = std::make_unique<host::Descriptor>(
      open(site.path("PORT").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_EQ(flock(in_use->get(), LOCK_EX | LOCK_NB), 0);
  site.write("A.INT", first_page);
  const auto keys = site.scratch() / "keys";
  site.write(keys, "\r\r\r");
  const host::Descriptor script(open(keys.c_str(), O_RDONLY | O_CLOEXEC));
  const host::Descriptor log(open("/dev/null", O_WRONLY | O_CLOEXEC));
  rig::Process plot(site, site.picplot_command, script.get(), log.get());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The process is still running after half a second, and the port has received nothing, not even
  // the opening <.
  EXPECT_FALSE(plot.exit_code());
  EXPECT_EQ(site.read("PORT"), "");
  // Closing the descriptor gives up the lock, and the plot must then arrive whole.
  in_use.reset();
  EXPECT_EQ(plot.wait(), 0);
  EXPECT_EQ(site.read("PORT"), alone);
}

}  // namespace
