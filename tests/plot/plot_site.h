#pragma once

#include <string>

#include "rig/rig.h"

namespace plot_test {

/// A page of 1000 by 900 picture units. Colour 1 has pen 5 and colour 2 pen 2; the plotter gets
/// "<" at the start, "|" after a page and ">" at the end. Further lines override these.
inline const std::string hardware =
    "/A\nF1,1\nA1\nS1001,801\nT0,0,0,0\nC0\nB0\nO0,0\nP3,9,5,2\n"
    "E0,1,60\nE5,1,124\nE1,1,62\nY10\n";

/// 0 is two sides of a box, 1 a link type whose markers lie along the link, 2 a stroke without a
/// colour of its own.
inline const std::string definitions =
    "ver v1\nREF 10.9,18\n"
    "DEF BOX,I,0,0,2\nLIN 100,0\nLIN 100,90\nEND\n"
    "def arrow,l,3,0,1\nMOV 0,0,SEC\nLIN 100,0,SEX\nEND\n"
    "DEF STROKE,I,0,0,0\nLIN 10,0\nEND\n";

inline const std::string picture_header = "a <An <odd> one> b\n<V1>\n0,0,9,9\n1,1,1\n0\n\n";
inline const std::string one_box = picture_header + "I 0,0,1000,1000,100,90,0,\n/\n/\n/\n";

/// An installation with the picture type TST and the hardware file TEST.
class PlotSite : public rig::Installation {
 public:
  PlotSite() {
    set_parameter("PO TEST,a,plot.out");
    set_hardware("");
    set_definitions("");
    write("A.TST", one_box);
  }

  void set_hardware(const std::string& more) const {
    write(programs() / "TEST.GHF", hardware + more);
  }

  void set_definitions(const std::string& more) const {
    write(programs() / "TST.GDF", definitions + more);
  }

  rig::Outcome plotprep(rig::Command picture = {"A.TST"}, std::string_view keys = "") const {
    picture.insert(picture.begin(), {"PLOTPREP", "C:\\PROGRAMS", "A.INT"});
    return run(picture, keys);
  }

  rig::Outcome picplot(std::string_view keys = "") const { return run(picplot_command, keys); }

  const rig::Command picplot_command{"PICPLOT", "C:\\PROGRAMS", "A.INT", "d"};
};

}  // namespace plot_test
