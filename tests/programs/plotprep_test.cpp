/*
 * Runs PLOTPREP against small installations and checks the intermediate file it writes, its exit
 * code, its log and what is left on the disk after a failure. Most tests write a picture to A.TST,
 * run the program through PlotSite and read A.INT; pages_of does these steps in one call, and
 * expect_failure checks a refusal. A site is made anew where one case could spoil the next and is
 * shared where each case overwrites what the last one wrote. PICPLOT and hp2xx serve as readers
 * that show the result can be used.
 */
#include <fcntl.h>

#include <csignal>
#include <filesystem>

#include "../plot/plot_site.h"
#include "rig/process.h"
#include "whole_system.h"

namespace {

using plot_test::one_box;
using plot_test::picture_header;
using plot_test::PlotSite;
using rig::dos;
using testing::ContainsRegex;
using testing::HasSubstr;

/// The intermediate file of a picture with these sections, behind its title line.
std::string pages_of(const PlotSite& site, const std::string& sections) {
  site.write("A.TST", picture_header + sections);
  const auto outcome = site.plotprep();
  // A gtest ASSERT needs a function that returns void, so a failed run is only recorded here and
  // the text is still returned.
  EXPECT_EQ(outcome.exit_code, 0) << outcome.log;
  const std::string file = site.read("A.INT");
  // The pages start one character behind the first '\n'. If there is none, find gives npos, npos +
  // 1 wraps to 0 and the whole text is returned, so the caller sees a mismatch and no exception.
  return file.substr(file.find('\n') + 1);
}

// Appends the text count times; zero or a negative count gives an empty string.
std::string times(int count, const std::string& text) {
  std::string repeated;
  while (count-- > 0) repeated += text;
  return repeated;
}

// A refusal has exit code 99 and its message in the log with two blanks and the ◄┘ mark right
// behind it. The mark pins the end of the message, so a longer text that merely begins with the
// expected words does not pass.
void expect_failure(const rig::Outcome& outcome, const std::string& message) {
  EXPECT_EQ(outcome.exit_code, 99) << message;
  EXPECT_THAT(outcome.log, HasSubstr(message + "  ◄┘"));
}

TEST(Plotprep, SamplePicturesBecomePlotsThatAnotherReaderAccepts) {
  for (const std::string option : {"A", "B"}) {
    for (const auto& [picture, level] : {std::pair{"ORDERS.LDS", "0"}, std::pair{"ORDERS.DFD", "0"},
                                         std::pair{"ORDERS.DFD", "3"}}) {
      SCOPED_TRACE(option + " " + picture + " " + level);
      // A new installation for each of the six combinations, so that P.INT and PLOT.HPG cannot be
      // left over from the one before.
      const rig::Installation site;
      if (option != "A") site.set_parameter("PO PLOTTER," + option + ",PLOT.HPG");
      ASSERT_EQ(site.run({"PLOTPREP", "C:\\PROGRAMS", "P.INT", picture, level}).exit_code, 0);
      ASSERT_EQ(site.run({"PICPLOT", "C:\\PROGRAMS", "P.INT"}).exit_code, 0);
      // One check serves both options: the two sides of == must agree, so the text has to be there
      // for B and missing for A.
      EXPECT_EQ(site.read("P.INT").find(",2\r\nS") != std::string::npos, option == "B");
      EXPECT_THAT(site.read("PLOT.HPG"), HasSubstr("LBPUBLISHER\3"));
      // hp2xx reads the plot independently of PICPLOT. It logs how much it did not expect, and a
      // path in the SVG shows that something was drawn.
      EXPECT_EQ(site.run({"hp2xx", "-m", "svg", "-l", "LOG", "-f", "SVG", "PLOT.HPG"}).exit_code,
                0);
      EXPECT_THAT(site.read("LOG"), HasSubstr("Unexpected event(s):  0"));
      EXPECT_THAT(site.read("SVG"), HasSubstr("<path"));
    }
  }
}

TEST(Plotprep, PictureIsCentredAndWrittenPenByPen) {
  // The extent is 601 by 119, so the page starts at (801, 610).
  const PlotSite site;
  // For the box corner at (1000, 1000), x is 1000 - 801 = 199, while y is 1000 - 610 = 390 and
  // comes out as 346, eight ninths of it cut to a whole number. The far edge at y 1090 goes from
  // 480 to 426 in the same way. The length 3 stands before the text a,b, so a reader can take its
  // comma as part of the text.
  EXPECT_EQ(pages_of(site,
                     "I 7,1\nI 0,0,1,1,100,90,0,\n\nI 0,0,1000,1000 ,5,5\n/\n"
                     "L 0,7,0,0,2,1100,1000,1600,1000\n /\n"
                     "N 0,1000,1100,0,0,0 <a,b>\nN 1,1,1,-1 <empty>\nN 2,1100,1100,-2 <c>\n/\n"),
            dos("P 1,1,1\nS 2,0,0\nV 199,346,299,346\nV 299,346,299,426\nC 199,435,10,16,3,a,b\n"
                "S 5,3,0\nV 299,346,799,346\nV 700,346,800,346\nS 5,0,0\nC 299,435,10,16,1,c\n"));
  // The date and time differ from run to run, so the title line is matched by a pattern. The name
  // A is padded to nine characters before them.
  EXPECT_THAT(site.read("A.INT"),
              ContainsRegex("^T 1.000000,1.000000,0,1,A.TST,A {8}[ 1][0-9]-[0-9]+-[0-9]{2} "
                            "[ 12][0-9]:[0-9]{2},An <odd> one\r\n"));
}

TEST(Plotprep, TilesOverlapAndMayStartBelowZero) {
  // The grid starts at (-49, -349) and steps by 900; the file ends before its last sections do.
  const PlotSite site;
  site.set_hardware("A0\nO100,90\n");
  // The line runs from x 100 to 1700. The second page starts at -49 + 900 = 851, so the line ends
  // there at 1700 - 851 = 849, and the first page draws it up to 1049 - 49 = 1000. The stretch
  // from 851 to 1000 is on both pages. For y, 100 + 349 = 449 is scaled to 399.
  EXPECT_EQ(pages_of(site, "I 0,1\n/\nL 0,0,0,0,0,100,100,1700,100"),
            dos("P 1,1,1\nS 5,3,0\nV 149,399,1049,399\nP 1,2,2\nS 5,3,0\nV 0,399,849,399\n"));
}

TEST(Plotprep, EveryElementHasOneColour) {
  // Strokes of colour 0 before and behind a box, then one of colour 16 from an unclosed definition.
  const PlotSite site;
  // ODD comes behind the three definitions a site begins with, which makes it number 3, the type
  // named by the last icon. Its LIN 4,0 is 40 units long in the plot, from 499 to 539.
  site.set_definitions("ISC 10\nDEF ODD,I,0,0,16\nLIN 4,0");
  EXPECT_EQ(pages_of(site, "I 0,2,1000,1000\nI 1,0,1000,1000\nI 2,2,1000,1000\nI 3,3,1000,1000\n"),
            dos("P 1,1,1\nS 2,0,0\nV 499,399,599,399\nV 599,399,599,479\nV 499,399,509,399\n"
                "S 5,0,0\nV 499,399,509,399\nV 499,399,539,399\n"));
}

TEST(Plotprep, LongNamesAreCutSoThatPicplotTakesTheTitle) {
  const PlotSite site;
  site.set_hardware("T0,1\n");
  // The title of 100 letters replaces the first line of one_box; from its line end on, the picture
  // stays as it was.
  site.write("../my,long.directory.name/b.tst",
             "<" + std::string(100, 'd') + ">" + one_box.substr(one_box.find('\n')));
  ASSERT_EQ(site.plotprep({"../my,long.directory.name/b.tst"}).exit_code, 0);
  // Commas separate the fields of the title line, so the one in the directory name has become a
  // blank. Of the path 25 characters are left, without /B.TST.
  EXPECT_THAT(site.read("A.INT"), HasSubstr(",1,../MY LONG.DIRECTORY.NAME,B        "));
  EXPECT_EQ(site.read("A.INT").find('\r'), 148U);
  EXPECT_EQ(site.picplot().exit_code, 0);
}

TEST(Plotprep, PathModes) {
  struct Case {
    std::string setting;
    rig::Command arguments;
    std::string result;
  };
  // With HDG the given directory is dropped and the file name also names the directory, so b.TST
  // gives B\B.TST. In 1.12 the 12 becomes one character, C, counting A as 10. With ADT 1 and a
  // bare .TST, the directory C.DIR supplies the file name C as well.
  const Case found[] = {
      {"HDG", {"C:\\ELSE\\b.TST"}, "B\\B.TST"}, {"HDG\nADT 1", {"B.TST", "1.12"}, "B\\-1C.TST"},
      {"ADT 2", {"C.TST", "B"}, "B\\C.TST"},    {"ADT 1", {".TST", "C.DIR"}, "C.DIR\\C.TST"},
      {"ADT", {"./A.TST"}, "./A.TST"},
  };
  // A bare .TST alone counts as too few arguments. With a second argument, that one is checked:
  // ABC is no valid file name, while A.X is valid and fails later, in a message that names .TST.
  const Case refused[] = {
      {"", {}, "C01  Argument list is too short"},
      {"", {".TST"}, "C01  Argument list is too short"},
      {"ADT 1", {"A.TST"}, "C01  Argument list is too short"},
      {"", {"A.TEST"}, "C02  Invalid edit file name : A.TEST"},
      {"", {".TST", "ABC"}, "C02  Invalid edit file name : ABC"},
      {"", {".TST", "A.X"}, "C10  Non existent picture : .TST"},
      {"HDG", {"B.TST", "1.0"}, "C10  Non existent picture : 1.0"},
      {"HDG", {"B.TST", "2"}, "C10  Non existent picture : B\\-2.TST"},
      {"ADT 1", {"A.TST", "B"}, "C10  Non existent picture : B\\A.TST"},
      {"", {"A.XYZ"}, "C13  Missing spec file : C:\\PROGRAMS\\XYZ.GDF"},
  };
  const PlotSite site;
  for (const char* const name : {"B/B.TST", "B/-1C.TST", "B/C.TST", "C.DIR/C.TST"}) {
    site.write(name, one_box);
  }
  for (const auto& [setting, arguments, path] : found) {
    site.set_definitions(setting);
    EXPECT_EQ(site.plotprep(arguments).exit_code, 0) << path;
    EXPECT_THAT(site.read("A.INT"), HasSubstr(",1," + path + ","));
  }
  for (const auto& [setting, arguments, message] : refused) {
    site.set_definitions(setting);
    expect_failure(site.plotprep(arguments), message);
  }
}

TEST(Plotprep, FaultySettings) {
  // The numbers of DP are for icons, links and notes. In DP 1,1 the third is absent, which counts
  // as an invalid number of notes.
  const std::pair<const char*, const char*> cases[] = {
      {"PO", "C86  Printer type not set up - use HouseKeeping menu first."},
      {"DP 4096,1,1", "C81  Invalid number of Icons"},
      {"DP 1,3277,1", "C82  Invalid number of Links"},
      {"DP 1,1", "C83  Invalid number of Notes"},
      {"PO NONE,A", "C90  Hardware file not found : C:\\PROGRAMS\\NONE.GHF"},
      {"PO TEST", "C91  Hardware option not found in file : C:\\PROGRAMS\\TEST.GHF"},
  };
  for (const auto& [line, message] : cases) {
    // A site of its own for each line, so that one bad setting cannot decide the message of the
    // next case.
    const PlotSite site;
    site.set_parameter(line);
    expect_failure(site.plotprep(), message);
  }
  for (const char* const line : {"?", "F0,1"}) {
    const PlotSite site;
    site.set_hardware(line);
    expect_failure(site.plotprep(), "C92  Syntax error in hardware file : C:\\PROGRAMS\\TEST.GHF");
    EXPECT_FALSE(site.exists("A.INT"));
  }
}

TEST(Plotprep, NeverWritesItsIntermediateFileOverOneThatTheRunReadsOrTheDesignNeeds) {
  std::vector<std::string> names{"A.TST",
                                 "a.tst",
                                 ".\\A.TST",
                                 "ORDERS.LDS",
                                 "orders\\ORDERS.DFD",
                                 "DESIGN.DB",
                                 "..\\SAMPLE\\bl.ptr",
                                 "LINK",
                                 "C:\\PROGRAMS\\TST.GDF",
                                 "C:\\PROGRAMS\\test.ghf",
                                 "C:\\PROGRAMS\\PARAMS.DAT"};
  names.insert(names.end(), whole_system::lookalikes.begin(), whole_system::lookalikes.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const PlotSite site;
    std::filesystem::create_symlink("REQUEST.DBF", site.path("LINK"));
    whole_system::make_lookalikes(site);
    // Taken once the link and the lookalikes exist, because the comparison after the run covers
    // them too.
    const whole_system::Files before = whole_system::files(site);
    expect_failure(site.run({"PLOTPREP", "C:\\PROGRAMS", name, "A.TST"}),
                   "C87  Invalid intermediate file name : " + name);
    whole_system::expect_same(whole_system::files(site), before);
  }
}

TEST(Plotprep, IconDefinitionsUpToTheirLimitsAndBeyond) {
  // The text too_much is put behind accepted, and message is what the sum must give. With what a
  // site begins with, 3 + 17 = 20 definitions pass and the next is refused; 8 + 442 = 450
  // fragments pass, and then even an empty line is one too many.
  struct Case {
    std::string accepted, too_much, message;
  };
  // There are 3 definitions and 8 fragments to begin with.
  const Case cases[] = {
      {"XPL 1234\n", "VER 12345678901234567", "C12  Unexpected extract string length"},
      {times(442, "END\n"), "\n", "C14  Too many picture fragments in definition file"},
      {"def a,v\n", "DEF B,I", "C15  Unterminated definition of A"},
      {times(17, "DEF A,I\nEND\n"), "DEF B,I", "C16  Too many icon definitions"},
      {"DEF " + times(32, "a") + ",I\nEND\n", "DEF " + times(33, "b") + ",I",
       "C17  Icon name is too long : " + times(33, "B")},
      {"A remark\n", "DEF a,ii", "C18  Bad icon type, II, in definition of : A"},
      {times(39, "TXT\n"), "TXT", "C19  Too many text fragments"},
      {"SCL 0.5,1,1\n", "SCL 1,0,1", "C20  Bad scale factors : SCL 1,0,1"},
  };
  const PlotSite site;
  // Running accepted by itself first shows that the limit lies exactly between the two. It also
  // shows that a definition may stay open at the end of the file, as A does, though not before
  // another DEF.
  for (const auto& [accepted, too_much, message] : cases) {
    site.set_definitions(accepted);
    EXPECT_EQ(site.plotprep().exit_code, 0) << message;
    site.set_definitions(accepted + too_much);
    expect_failure(site.plotprep(), message);
  }
}

TEST(Plotprep, FaultyPictures) {
  // 65536 is 2 to the power of 16, so held in 16 bits it would become 0 and pass for the first
  // icon. The two notes numbered 1 show that a note pointer may be used once only.
  const std::pair<std::string, const char*> cases[] = {
      {"<>\n<v1>\n", "C73  Picture version error"},
      {picture_header + "I 4094,0\nI 65536,0", "C32  Illegal icon pointer in Line : "},
      {picture_header + "/\nL 3276,0", "C33  Illegal link pointer in Line : "},
      {picture_header + "/\n/\nN -1,0", "C34  Illegal note pointer in Line : "},
      {picture_header + "/\n/\nN 1,0\nN 1,0", "C27  Note text pointer is not NULL"},
      // A link type alone, and objects that refer to nothing.
      {picture_header + "I 0,1\nI 1,3\n/\nL 0,1\nL 1,9\n/\nN 0,5,5,1 <a>",
       "C88  Picture file is empty"},
  };
  const PlotSite site;
  for (const auto& [picture, message] : cases) {
    site.write("A.TST", picture);
    expect_failure(site.plotprep(), message);
    EXPECT_FALSE(site.exists("A.INT"));
  }
}

TEST(Plotprep, FailingDiskLeavesNoIntermediateFile) {
  const std::string c89 = "C89  Failed to close intermediate file";
  // The file is written as *.$$$ and gets the name A.INT by a rename at the end, so the first four
  // rules strike before A.INT exists. The write rule lets 20 bytes through, which leaves a partly
  // written file to clear away.
  const std::pair<rig::FaultRule, std::string> cases[] = {
      {{.call = rig::Call::open, .file = "*.$$$"}, c89},
      {{.call = rig::Call::write, .file = "*.$$$", .after = 20, .by_bytes = true}, c89},
      {{.call = rig::Call::close, .file = "*.$$$"}, c89},
      {{.call = rig::Call::rename, .file = "A.INT"}, c89},
      {{.call = rig::Call::read, .file = "A.TST"}, "C10  Non existent picture : A.TST"},
      {{.call = rig::Call::close, .file = "A.TST"}, "C35  Failed to close input file : A.TST"},
  };
  for (const auto& [rule, message] : cases) {
    PlotSite site;
    const auto names = site.names();
    const rig::Fault fault(site, rule);
    const auto outcome = site.plotprep();
    expect_failure(outcome, message);
    // The list of names alone would not show a clean-up that complained on its way.
    EXPECT_THAT(outcome.log, testing::Not(HasSubstr("Failed to remove")));
    EXPECT_EQ(site.names(), names);
  }
}

/// Boxes in rows of 64, each 200 units from the next.
std::string many_boxes(int count) {
  std::string icons;
  for (int n = 0; n < count; ++n) {
    // Box 65 has column 65 % 64 = 1 and row 65 / 64 = 1, which puts it at (200, 200).
    icons += "I " + std::to_string(n) + ",0," + std::to_string(n % 64 * 200) + "," +
             std::to_string(n / 64 * 200) + ",100,90,0,\n";
  }
  // The three slashes end the icons, the links and the notes; the last two sections are empty.
  return picture_header + icons + "/\n/\n/\n";
}

TEST(Plotprep, StopInTheMiddleLeavesNoIntermediateFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const PlotSite site;
    site.write("A.TST", many_boxes(4000));
    const auto names = site.names();
    // Whatever file the intermediate file is written to has been written to once.
    const auto grown = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(site.working_directory)) {
        // The size is asked for last, as file_size is only meaningful for a regular file.
        if (std::ranges::find(names, entry.path().filename().string()) == names.end() &&
            entry.is_regular_file() && entry.file_size() >= 65536) {
          return true;
        }
      }
      return false;
    };
    const host::Descriptor keys(open("/dev/null", O_RDONLY | O_CLOEXEC));
    const host::Descriptor log(
        open(site.path("LOG").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    rig::Process plotprep(site, {"PLOTPREP", "C:\\PROGRAMS", "A.INT", "A.TST"}, keys.get(),
                          log.get());
    // Waiting for either event keeps the test from sitting out the time limit if the program ends
    // early. The next line then fails, because a finished run says nothing about a stop.
    ASSERT_TRUE(rig::eventually([&] { return grown() || plotprep.exit_code(); }));
    ASSERT_FALSE(plotprep.exit_code()) << "the picture was done before it could be stopped";
    plotprep.signal(signal);
    EXPECT_NE(plotprep.wait(), 0);
    // LOG was made after the names were taken, so it must go before the two lists can be equal.
    site.remove("LOG");
    EXPECT_EQ(site.names(), names);
    EXPECT_EQ(site.picplot().exit_code, 97);
    EXPECT_FALSE(site.exists("PLOT.OUT"));
  }
}

TEST(Plotprep, ScreenShowsAFaultyLineAfterItsMessage) {
  const PlotSite site;
  site.write("A.TST", picture_header + "I -1,0");
  rig::Terminal terminal(site, {"PLOTPREP", "C:\\PROGRAMS", "A.INT", "A.TST"});
  ASSERT_TRUE(terminal.shows(24, "C32  Illegal icon pointer in Line :   ◄┘"));
  EXPECT_EQ(terminal.row(10), std::string(25, ' ') + "║ Picture Print/Plot Phase 1 ║");
  EXPECT_EQ(terminal.row(12), std::string(25, ' ') + "║           A.TST            ║");
  EXPECT_EQ(terminal.attribute({12, 37}), 15);
  // This Enter answers the message and brings up the line that caused it; the program ends only
  // after a second one.
  terminal.type("x\r");
  ASSERT_TRUE(terminal.shows(24, "I -1,0  ◄┘"));
  terminal.type("\r");
  EXPECT_EQ(terminal.exit_code(), 99);
  EXPECT_THAT(site.plotprep().log, testing::EndsWith("\nI -1,0  ◄┘\n")) << "the message is gone";
}

}  // namespace
