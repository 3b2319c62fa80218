/*
 * Damages the translator's control file, models, input data and sorted file in turn, and checks
 * that its stages cope. The fixture first adds statements to both models and to the data, so that
 * the damage also meets forms the shipped files lack. Four tests share `damage`, which translates
 * and then formats; the last formats only.
 */
#include <string>

#include "../translator/workshop.h"

namespace translator {
namespace {

/// Uses what the shipped models do not: blocks, parentheses, wild cards and parts.
const std::string more_input_model =
    "[NOTE] SENTENCE 4 [EOS]\n NOTE !ONE-B1240!\n[TWO] CLAUSE 1\n TWO !TWO-B2240!\n"
    "[LIST] CLAUSE 1.1\n LIST !LIST-(9!\n[CODE] CLAUSE 2\n nn.x !CODE!\n";
const std::string more_output_model =
    "[NOTE] SENTENCE 5 [MENU_END] [MENU_START] [MENU_END]\n /FILLER !ONE-TB2!\\n\n"
    "[TWO] CLAUSE 1\n !TWO-Q! 1%%\n[LIST] CLAUSE 1.1\n !LIST-X2,Z-5R0! !CODE-N+!\n";
const std::string more_data = "NOTE 'a'-\n'b' TWO 'c'\n- 'd'\nLIST (e,f )\n12.3\nEND\n";

class TranslationFuzz : public testing::Test, public Workshop {
 protected:
  TranslationFuzz() {
    const auto extend = [&](const char* model, const std::string& more) {
      site.write(site.programs() / model, site.read(site.programs() / model) + more);
    };
    extend("DESIGN.MDL", more_input_model);
    extend("BATCH.MDL", more_output_model);
    // The added data uses NOTE, TWO and LIST, which the added input model defines, so both must
    // change together.
    site.write("DATA", site.read("VEP.XMT") + more_data);
  }

  /// Damaged text may translate to anything, but the stages must end and leave the file alone.
  void damage(const std::filesystem::path& file) {
    rig::for_each_mutation(site.read(file), [&](const std::string& damaged) {
      site.write(file, damaged);
      // A translation may refuse the damage, but one that reports success must leave a file that
      // can be formatted.
      if (translate("VEPDIF.CTL")) {
        EXPECT_TRUE(format("TRANS"));
      }
      EXPECT_EQ(site.read(file), damaged);
    });
  }
};

TEST_F(TranslationFuzz, ControlFile) { damage(site.programs() / "VEPDIF.CTL"); }
TEST_F(TranslationFuzz, InputModel) { damage(site.programs() / "DESIGN.MDL"); }
TEST_F(TranslationFuzz, OutputModel) { damage(site.programs() / "BATCH.MDL"); }
TEST_F(TranslationFuzz, InputData) { damage("DATA"); }

TEST_F(TranslationFuzz, SortedFile) {
  ASSERT_TRUE(translate("VEPDIF.CTL"));
  rig::for_each_mutation(site.read("TRANS"), [&](const std::string& damaged) {
    // The mutations of TRANS go to another file, so one sound translation serves them all.
    site.write("SORTED", damaged);
    EXPECT_TRUE(format());
  });
}

}  // namespace
}  // namespace translator
