/*
 * Runs the report programs on damaged copies of DESIGN.DB, then on the sound one with random keys.
 * The table of scripts serves the first test whole; the second takes only its program names.
 */
#include "rig/design.h"
#include "rig/rig.h"

namespace {

using namespace rig::key;
using testing::AnyOf;

const std::map<std::string, std::string> all_objects{
    {"R2201", enter + "N" + enter + f2 + end + escape + up + "Y" + enter},
    {"R2202", enter + "N" + enter + f2 + end + escape + up + "Y" + enter},
    {"R2203", "Y" + enter + "Y" + enter},
    {"R2206", enter + "Y" + enter},
    {"R2207", enter + "Y" + enter},
};

TEST(ReportsFuzz, DamagedDatabase) {
  rig::Installation site;
  // Small pages are full pages, so that the damage meets rows.
  rig::sql(site, "PRAGMA page_size = 512; VACUUM;");
  const std::string sound = site.read("DESIGN.DB");
  rig::for_each_mutation(sound, [&](std::string damaged) {
    // Only the first change counts where it has moved the rest: that would not get past the attach.
    if (damaged.size() != sound.size()) {
      // With 1000 sound bytes and one lost at offset 100, the bytes up to 108 stay damaged and the
      // sound bytes from 108 on follow, which makes 1000 again.
      const auto at =
          static_cast<std::size_t>(std::ranges::mismatch(damaged, sound).in1 - damaged.begin());
      damaged.resize(std::min({at + 8, damaged.size(), sound.size()}));
      damaged += sound.substr(damaged.size());
    }
    for (const auto& [program, keys] : all_objects) {
      // Written anew for each program, so that none meets what the one before it has changed.
      site.write("DESIGN.DB", damaged);
      EXPECT_THAT(site.run({program, "C:\\PROGRAMS", "BL"}, keys).exit_code, AnyOf(0, 1, 2));
    }
  });
}

TEST(ReportsFuzz, RandomKeys) {
  rig::Installation site;
  // The rows of system_default go before the checksum, so a change to them does not count.
  const std::string contents = "PRAGMA integrity_check; DELETE FROM system_default;\n.sha3sum";
  const std::string sound = site.read("DESIGN.DB");
  const std::string before = rig::sql(site, contents);
  // The query has deleted rows, so the sound bytes go back before the keys are tried.
  site.write("DESIGN.DB", sound);
  rig::for_each_key_script(
      "N\r|CUSTOMER|PLACES|ISBN|D1|PARCEL|SALES|STOCK_CONTROL|1|7|99999",
      [&](const std::string& keys) {
        // The length of the script picks the program in name order: 7 keys give index 2, R2203.
        // The 5 must match the table's size.
        const std::string program = std::next(all_objects.begin(), std::ssize(keys) % 5)->first;
        EXPECT_THAT(site.run({program, "C:\\PROGRAMS", "BL"}, keys).exit_code, AnyOf(0, 2));
      });
  EXPECT_EQ(rig::sql(site, contents), before);
}

}  // namespace
