/*
 * Damages the files that Q63 works with, then types random keys into Q63, q41 and q57, accepting
 * only the listed exit codes. Each test keeps one installation for all its runs, so the damage
 * tests write the files they depend on again before a run.
 */
#include "rig/design.h"
#include "rig/rig.h"

namespace {

using namespace rig::key;
using testing::AnyOf;
using testing::HasSubstr;

const std::string parameters = "../PROGRAMS/PARAMS.DAT";
const std::string erase = ctrl_backspace + del;
const std::string choose_matrix = erase + "MATRIX" + tab + erase + "70" + f9;

int q63(const rig::Installation& site, const std::string& option, const std::string& keys) {
  return site.run({"Q63", "BL.PTR", option, "@0000:0000"}, keys).exit_code;
}

TEST(SetUpFuzz, DamagedParameters) {
  const rig::Installation site;
  rig::for_each_mutation(site.read(parameters), [&](const std::string& damaged) {
    for (const auto& [option, keys] : {std::pair{"B", f9}, {"B", choose_matrix}, {"C", f9}}) {
      // A run that ends with 0 may have saved new settings, so the damaged copy goes back before
      // the next of the three.
      site.write(parameters, damaged);
      const int exit_code = q63(site, option, keys);
      EXPECT_THAT(exit_code, AnyOf(0, 2));
      // Any code but 0 means that nothing was saved: the file must still be the damaged one, byte
      // for byte.
      EXPECT_TRUE(exit_code == 0 || site.read(parameters) == damaged);
      EXPECT_FALSE(site.exists("params.tmp"));
    }
  });
}

TEST(SetUpFuzz, DamagedPrinterFile) {
  const rig::Installation site;
  const std::string sound = site.read(parameters);
  // The text before the first "PL " must outlive the choice of a printer, whatever the damage to
  // the printer's own file.
  const std::string other_lines = sound.substr(0, sound.find("PL "));
  rig::for_each_mutation(site.read("../PROGRAMS/MATRIX.PSB"), [&](const std::string& damaged) {
    site.write(parameters, sound);
    site.write("../PROGRAMS/MATRIX.PSB", damaged);
    EXPECT_THAT(q63(site, "B", choose_matrix), AnyOf(0, 1, 2));
    EXPECT_THAT(site.read(parameters), HasSubstr(other_lines));
    EXPECT_EQ(site.read("../PROGRAMS/MATRIX.PSB"), damaged);
  });
}

TEST(SetUpFuzz, DamagedPointerFile) {
  const rig::Installation site;
  rig::for_each_mutation(site.read("BL.PTR"), [&](const std::string& damaged) {
    site.write("BL.PTR", damaged);
    const int exit_code = q63(site, "A", enter);
    EXPECT_THAT(exit_code, AnyOf(0, 1, 2));
    // The pointer file may differ from its damaged copy only after an exit code of 0.
    EXPECT_TRUE(exit_code == 0 || site.read("BL.PTR") == damaged);
  });
}

TEST(SetUpFuzz, RandomKeys) {
  const rig::Installation site;
  const std::string phrases = erase + "MATRIX|" + erase + "72|15|C|D|D1|BOOK|7|NEW|\\|\r\r\rC\r";
  rig::for_each_key_script(phrases, [&](const std::string& keys) {
    for (const char* const option : {"A", "B", "C"}) {
      EXPECT_THAT(q63(site, option, keys), AnyOf(0, 2)) << option;
    }
    EXPECT_THAT(site.run({"q41", "C:\\PROGRAMS"}, keys).exit_code, AnyOf(0, 2));
    // Drive Z is the host's root, where no test may make a directory.
    std::string on_drive_c = keys;
    std::erase_if(on_drive_c, [](char c) { return c == 'z' || c == 'Z'; });
    EXPECT_THAT(site.run({"q57", "C:\\PROGRAMS", "@0000:0000"}, on_drive_c).exit_code, AnyOf(0, 2));
  });
  // The first check prints "ok" for a sound database and the second a row for each broken
  // reference, so "ok" alone means that both found nothing.
  EXPECT_EQ(rig::sql(site, "PRAGMA integrity_check; PRAGMA foreign_key_check;"), "ok\n");
}

}  // namespace
