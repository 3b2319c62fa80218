/*
 * Feeds damaged input files to PLOTPREP and PICPLOT and checks that a run ends with an accepted
 * exit code and leaves the damaged file as it was. The first suite damages what PLOTPREP starts
 * from and hands its PLOT.INT on to PICPLOT. The second writes damaged PLOT.INT text itself and
 * runs PICPLOT alone.
 */
#include "rig/rig.h"

namespace {

using testing::AnyOf;
using testing::ContainsRegex;

const rig::Command plotprep{"PLOTPREP", "C:\\PROGRAMS", "PLOT.INT", "ORDERS.LDS"};
const rig::Command picplot{"PICPLOT", "C:\\PROGRAMS", "PLOT.INT"};

/// A damaged hardware file may ask for a form before every page.
const std::string many_enters(40000, '\r');

/// Whether the program did its work; if not, it must have said why.
bool succeeds(const rig::Installation& site, const rig::Command& command) {
  const auto outcome = site.run(command, many_enters);
  EXPECT_THAT(outcome.exit_code, AnyOf(0, 96, 99));
  // Code 99 needs a coded message in the log, such as "G12" followed by two spaces; 0 and 96 pass
  // without one. As 0 alone counts as success, 96 does not lead on to PICPLOT.
  if (outcome.exit_code == 99) {
    EXPECT_THAT(outcome.log, ContainsRegex("[CG][0-9]{2,3}  "));
  }
  return outcome.exit_code == 0;
}

/// The file, and the option of the hardware file.
class PlotInput : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(PlotInput, GivesAPlotOrACodedMessage) {
  const auto& [file, option] = GetParam();
  const rig::Installation site;
  site.set_parameter("PO PLOTTER," + option + ",PLOT.HPG");
  // PICPLOT may still refuse damage in these files after PLOTPREP has accepted it. For ORDERS.LDS
  // and LDS.GDF, a success of PLOTPREP binds PICPLOT to succeed too.
  const bool read_by_both = file.ends_with(".GHF") || file.ends_with(".DAT");
  rig::for_each_mutation(site.read(file), [&, &file = file](const std::string& damaged) {
    site.write(file, damaged);
    if (succeeds(site, plotprep)) {
      EXPECT_TRUE(succeeds(site, picplot) || read_by_both) << "PICPLOT refuses PLOTPREP's file";
    }
    EXPECT_EQ(site.read(file), damaged);
  });
}

INSTANTIATE_TEST_SUITE_P(Damaged, PlotInput,
                         testing::Values(std::pair{"ORDERS.LDS", "A"}, std::pair{"ORDERS.LDS", "B"},
                                         std::pair{"../PROGRAMS/LDS.GDF", "B"},
                                         std::pair{"../PROGRAMS/PLOTTER.GHF", "A"},
                                         std::pair{"../PROGRAMS/PLOTTER.GHF", "B"},
                                         std::pair{"../PROGRAMS/PARAMS.DAT", "A"}));

TEST(DamagedIntermediateFile, GivesAPlotOrACodedMessage) {
  const rig::Installation site;
  const std::string sound =
      "T 4.5,4.5,1,2,A.LDS,A 1-2-26 3:04,Title\nP 1,1,1\nS 1,2,0\nV 10,20,30,40\n"
      "C 10,20,22,39,4,Text\nP 1,2,2\nS 2,0,0\nV 30,40,50,60\n";
  rig::for_each_mutation(sound, [&](const std::string& damaged) {
    site.write("PLOT.INT", damaged);
    succeeds(site, picplot);
    EXPECT_EQ(site.read("PLOT.INT"), damaged);
  });
}

}  // namespace
