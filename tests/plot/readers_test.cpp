/*
 * Checks the readers of the hardware file and of PARAMS.DAT, and the Esc handling of PLOTPREP
 * inside this process. Each reader is given a file written into a fresh installation, and its
 * whole result is compared. PARAMS.DAT is read by both programs in turn, because they take
 * different values from the same line.
 */
#include "plot/hardware_file.h"
#include "plot/layout/layout_params.h"
#include "plot/layout/plotprep.h"
#include "plot/plotter/plotter_params.h"
#include "plot_site.h"

namespace plot {
namespace {

using plot_test::PlotSite;
using testing::HasSubstr;

HardwareReading read_option_b(const std::string& text) {
  const rig::Installation site;
  site.write("X.GHF", text);
  return read_hardware_file(rig::LocalMachine(site).disk(), "X.GHF", 'B');
}

// One line fewer than a section needs, so the line a test appends decides whether the section is
// accepted.
const std::string eleven_lines = "N\nG\nR\nK\nM2,1,1\nN\nN\nN\nN\nN\nN\n";

TEST(HardwareFile, FirstSectionOfTheLetterIsRead) {
  // Text before the matching section is skipped, and its letter is found despite blanks and lower
  // case. P1 overrides the first pen that p3 set. In E5 the code 321 wraps to 65, 'A', and the 0
  // is kept as a character of the string. The second "/B" must not change anything.
  const auto [fault, option] =
      read_option_b("?\n/A\n?\n/  b side\n" + std::string(79, '*') + "\n" + eleven_lines +
                    "p3,5,6,7\nP1,4\nE5,2,321,0\nF +.5\nA2\n/B\nA1\n");
  ASSERT_EQ(fault, HardwareFault::none);
  EXPECT_EQ(option.pens, (std::array<int, 16>{4, 6, 7}));
  EXPECT_EQ(option.page_end_string(), std::string("A\0", 2));
  EXPECT_EQ(option.x_scale, 0.5);
  EXPECT_EQ(option.y_scale, 0);
  EXPECT_FALSE(option.single_page);
}

TEST(HardwareFile, TwelfthLineDecides) {
  for (const char* const line : {"P16", "E9,31"}) {
    EXPECT_EQ(read_option_b("/B\n" + eleven_lines + line).fault, HardwareFault::none) << line;
  }
  // The empty case leaves eleven lines, and so does "*", a remark that does not count. The others
  // lie just past a limit: sixteen pens, strings 0 to 9, at most 31 characters.
  for (const char* const line : {"", "*", "N\n\n", "Z1", "P17", "M17", "E10", "E-1", "E0,32"}) {
    EXPECT_EQ(read_option_b("/B\n" + eleven_lines + line).fault, HardwareFault::syntax_error)
        << line;
  }
}

TEST(Params, LaterLinesWin) {
  const rig::Installation site;
  // A later CP line replaces only the fields it fills: "2,,e" changes port and parity and keeps
  // 300. Lower-case "po" is no key. The PO behind 119 dashes is part of an overlong line and must
  // not be taken for a line of its own.
  site.write("PARAMS.DAT",
             "PO OLD,A,X\nPO NEW  ,bc,my, file  \npo LOWER,C,Y\nDP 7/ 80x\nPL 072\nS3 001,112\n"
             "CP 1,300,O,7,2,5\nCP  2,,e\n" +
                 std::string(119, '-') + "PO TAIL,A,X\n");
  rig::LocalMachine machine(site);
  const auto layout = layout::read_params_dat(machine.disk(), ".");
  EXPECT_THAT(layout.limits, testing::FieldsAre(7, 80, 0));
  EXPECT_EQ(layout.page_lines, 72);
  EXPECT_THAT(layout.attributes, testing::FieldsAre(1, 112, 7));
  EXPECT_THAT(layout.output, testing::FieldsAre("NEW", 'b', ""));
  const auto plotter = plotter::read_plot_params(machine.disk(), ".");
  EXPECT_THAT(plotter.output, testing::FieldsAre("NEW", 'b', "my, file"));
  EXPECT_THAT(plotter.comm, testing::FieldsAre(2, 300, 'E', 7, 2, 5));
}

TEST(Params, EachProgramFindsThePoValuesItsOwnWay) {
  struct Case {
    std::string line;
    OutputSetting layout, plotter;
  };
  // PLOTPREP: from the fourth character, and the option is the character behind the first comma.
  // PICPLOT: from the first letter or digit behind the key, and the option begins the second field.
  const std::vector<Case> cases{
      {"PO  HP,A,X", {" HP", 'A', ""}, {"HP", 'A', "X"}},
      {"POHP,A,X", {"P", 'A', ""}, {"HP", 'A', "X"}},
      {"PO HP,,NUL", {"HP", ',', ""}, {"HP", ' ', "NUL"}},
      {"PO HP ,a", {"HP", 'a', ""}, {"HP", 'a', ""}},
      {"PO HP", {"HP", ' ', ""}, {"HP", ' ', ""}},
  };
  for (const auto& [line, layout, plotter] : cases) {
    const rig::Installation site;
    site.write("PARAMS.DAT", line + "\r\n");
    rig::LocalMachine machine(site);
    const auto read_by_layout = layout::read_params_dat(machine.disk(), ".").output;
    const auto read_by_plotter = plotter::read_plot_params(machine.disk(), ".").output;
    EXPECT_THAT(read_by_layout,
                testing::FieldsAre(layout.hardware_stem, layout.option_letter, layout.device_name))
        << line;
    EXPECT_THAT(read_by_plotter, testing::FieldsAre(plotter.hardware_stem, plotter.option_letter,
                                                    plotter.device_name))
        << line;
  }
}

/// In this process an Esc can be waiting before the short run starts.
TEST(Plotprep, EscapeLeadsToTheInterruptPrompt) {
  const PlotSite site;
  // Both runs share these keys: at the first prompt x rings the bell and Enter continues, at the
  // second Esc aborts.
  rig::LocalMachine machine(site, "x\r\033");
  const auto interrupted_run = [&] {
    // The stored Esc raises the interrupt; the prompt is answered from the keys given to the
    // machine.
    machine.keyboard().store(host::keys::escape);
    return rig::exit_code_of([&] {
      layout::plotprep_main(machine, {"C:\\PROGRAMS", "A.INT", "A.TST"});
    });
  };
  EXPECT_EQ(interrupted_run(), std::nullopt);
  EXPECT_THAT(machine.log(), HasSubstr("G299  User Interrupt. [ENTER to continue, ESC to exit.]"));
  EXPECT_EQ(machine.screen().bells_sounded(), 1U);
  EXPECT_TRUE(site.exists("A.INT"));

  EXPECT_EQ(interrupted_run(), 98);
  EXPECT_EQ(machine.row(24), "G299  User abort.");
  EXPECT_FALSE(site.exists("A.INT"));
}

}  // namespace
}  // namespace plot
