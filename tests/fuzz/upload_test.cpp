/*
 * Damages the files behind the upload one at a time and checks the purge, the messages and the
 * upload builder, then drives XFERDRV with random keys. All but the last test call the code in
 * this process, with a new machine and console for each mutation.
 */
#include "console/console.h"
#include "dbf_files.h"
#include "rig/rig.h"
#include "translator/upload_builder.h"
#include "upload/request_purge.h"

namespace {

/// Puts damaged copies of a file in its place for the action, which must leave each as it is.
void with_damaged(const rig::Installation& site, const std::filesystem::path& file,
                  const std::function<void(console::Console&)>& action) {
  const std::string sound = site.read(file);
  rig::for_each_mutation(sound, [&](const std::string& damaged) {
    site.write(file, damaged);
    rig::LocalMachine machine(site);
    console::Console console(machine, console::StatusWait::buffered);
    // The action may end in a program exit; its code does not matter here, and the file is
    // compared either way.
    rig::exit_code_of([&] { action(console); });
    EXPECT_EQ(site.read(file), damaged);
  });
  // Callers go on to the next file with the same installation, which must then hold no other
  // damage.
  site.write(file, sound);
}

TEST(UploadFuzz, APurgeChangesOnlyDeletionFlagsAndTheDate) {
  const rig::Installation site;
  rig::for_each_mutation(site.read("REQUEST.DBF"), [&](const std::string& damaged) {
    site.write("REQUEST.DBF", damaged);
    rig::LocalMachine machine(site);
    console::Console console(machine, console::StatusWait::buffered);
    const auto outcome = upload::purge_request_records(console, "REQUEST.DBF", "HB");
    const std::string after = site.read("REQUEST.DBF");
    if (outcome != upload::PurgeOutcome::marked) {
      EXPECT_EQ(after, damaged);
      // Leaves only this mutation; the next one follows.
      return;
    }
    // Apart from the date, each byte must be as before or have become '*', the mark of a deleted
    // record in a DBF file. A change of length fails too.
    EXPECT_TRUE(std::ranges::equal(dbf_files::undated(damaged), dbf_files::undated(after),
                                   [](char old, char now) { return now == old || now == '*'; }));
  });
}

TEST(UploadFuzz, Settings) {
  const rig::Installation site;
  for (const auto& file :
       {site.path("BL.PTR"), site.programs() / "PARAMS.DAT", site.programs() / "ERROR.TXT"}) {
    with_damaged(site, file, [](console::Console& console) {
      console.status.status_message("Text");
      console.errors.catastrophic_error(host::DosError::disk_full, "FILE");
    });
  }
}

TEST(UploadFuzz, SourcesOfTheUploadFile) {
  const rig::Installation site;
  for (const char* const file : {"REQUEST.DBF", "SCHEMA.XMT", "HBORDERS.CSF", "HBORDERS.KUR",
                                 "!!MODULE.KUR", "INPUT.XMT", "STOCK.UPL"}) {
    with_damaged(site, file, [&](console::Console& console) {
      console.windows.open_progress_window();
      translator::build_upload_file(console, {"REQUEST", "!!MODULE.KUR", "APPL.XMT", "SCHEMA.XMT"},
                                    host::WritableName::own("UP"));
      // The last line is 14 bytes: CR LF, "/EOD", a space and seven digits. A build that ends in a
      // program exit never gets here.
      EXPECT_THAT(site.read("UP").substr(site.read("UP").size() - 14),
                  testing::MatchesRegex("\r\n/EOD [0-9]{7}"));
    });
  }
}

TEST(UploadFuzz, KeysAtThePrompts) {
  rig::for_each_key_script("s|p| |\r", [](const std::string& keys) {
    // A new installation for each script, so that no upload is left over from the script before.
    const rig::Installation site;
    site.run({"XFERDRV"}, keys);
    const std::string upload = site.read("HARBOUR.UPL");
    // The end mark without its CR takes 13 bytes. As `find` gives the first match, the mark may
    // stand only once, at the very end.
    EXPECT_TRUE(upload.empty() || upload.find("\n/EOD") == upload.size() - 13);
  });
}

}  // namespace
