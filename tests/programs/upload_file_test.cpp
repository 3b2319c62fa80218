// MERIDOC without input data only builds the upload file.

#include <map>

#include "dbf_files.h"
#include "rig/rig.h"

namespace {

using dbf_files::request;
using dbf_files::requests;
using rig::dos;
using testing::HasSubstr;

using Files = std::map<std::string, std::string>;

/// A design with nothing to upload but the files given. Its warnings go to the printer.
struct Design : rig::Installation {
  // Clears the four sources first so that files given under those names survive, then writes the
  // given ones. The map hands them over in order of name, not as a test lists them.
  Design(char replace, const Files& files) {
    for (const char* const name : {"SCHEMA.XMT", "!!MODULE.KUR", "INPUT.XMT", "HBORDERS.CSF"}) {
      remove(name);
    }
    // The blank ID is the one that decides. With replace 'F' the upload says /NOREPLACE although
    // the record OLD holds 'T'.
    write("REQUEST.DBF", requests({request("OLD", 'T'), request("", replace)}));
    for (const auto& [name, text] : files) write(name, dos(text));
  }

  // A successful build deletes SCHEMA.XMT and !!MODULE.KUR, so a second build on the same design
  // would start from other input.
  rig::Outcome build() const { return run({"MERIDOC"}, "p"); }
  std::string warnings() const { return read(printer()); }

  /// The lines between the header and the end line.
  std::string statements() const {
    const std::string upload = read("UPLOAD.XMT");
    // The search text is also the tail of "/NOREPLACE", so one search serves both headers; 9 is
    // its length, seven letters and the line end's two bytes.
    const auto start = upload.find("REPLACE\r\n") + 9;
    return upload.substr(start, upload.rfind("/EOD") - start);
  }
};

TEST(UploadFile, HoldsEverySourceInOrderAndCountsItsLines) {
  // NONE and the empty line add neither statement nor warning. The name with blanks and a tab is
  // read as ONE, and "*" finds ONE.CSF again, so the module appears twice.
  const Design design('T', {{"SCHEMA.XMT", "NONE\n\n O N\tE \n*\n"},
                            {"ONE.CSF", "*SCHEMA-DEL\nD1\n \t*schema\nS1"},
                            {"ONE.KUR", "*KUR-DEL\nK1\n*KUR\nK2\n"},
                            {"!!MODULE.KUR", "M1\nM2"},
                            {"APPL.XMT", "/TOOL VEPA\nA1  \n"},
                            {"INPUT.XMT", "* MORE\nGONE\nMORE"},
                            {"MORE", "/ACTION UPLOAD\n/REPLACE\nL1\n /eod 3\nL2"}});
  const auto outcome = design.build();
  EXPECT_EQ(outcome.exit_code, 0);
  // ONE.CSF is split around its dictionary: deletions come before ONE.KUR, the rest after. The
  // indented lower-case marker comes out as "*SCHEMA", and S1 gains the line end it lacks.
  const std::string module =
      "/TOOL SCHEMA\n*SCHEMA-DEL\nD1\n/TOOL KUR\n*KUR-DEL\nK1\n*KUR\nK2\n/TOOL "
      "SCHEMA\n*SCHEMA\nS1\n";
  // The count takes in the two header lines but not /EOD itself: 2 + 2 * 11 for the modules + 4
  // for !!MODULE.KUR + 2 for APPL.XMT + 2 for MORE = 32. MORE's own /ACTION, /REPLACE and /eod
  // lines are dropped, yet L2 after the /eod is kept.
  EXPECT_EQ(design.read("UPLOAD.XMT"),
            dos("/ACTION UPLOAD\n/REPLACE\n" + module + module +
                "/TOOL KUR\n*KUR-ADD\nM1\nM2\n/TOOL VEPA\nA1  \nL1\nL2\n/EOD 0000032"));
  EXPECT_EQ(design.warnings(), dos("Unable to open GONE, skipping...\n"));
  EXPECT_THAT(outcome.log,
              HasSubstr("   Writing ONE.CSF...\n   Writing ONE.KUR...\n"
                        "   Writing ONE.CSF...\n   Writing KUR...\n"
                        "   Writing VEPA, MAPPING and/or VEPG...\n   Writing MORE...\n"));
  EXPECT_FALSE(design.exists("SCHEMA.XMT") || design.exists("!!MODULE.KUR"));
  EXPECT_TRUE(design.exists("APPL.XMT") && design.exists("INPUT.XMT"));
}

TEST(UploadFile, SuppliesAndWarnsOfTheMarkersThatAModuleLacks) {
  const std::string schema = "/TOOL SCHEMA\n*SCHEMA\n";
  const std::string no_deletions =
      "WARNING: No *SCHEMA-DEL statement found in M.\n"
      "Will write '*SCHEMA-DEL'if applicable. No permanent change made.\n";
  const std::string no_schema =
      "WARNING: No *SCHEMA statement found in M.\n"
      "Will write '*SCHEMA' if applicable. No permanent change made.\n";
  const std::string no_kur =
      "No *KUR statement found in M.KUR.\nWriting '*KUR'; no permanent change made.\n";
  struct Case {
    char replace;
    std::string schema_file;
    // None means that M.KUR does not exist, which leaves out "/TOOL KUR"; an empty file still gets
    // that line.
    std::optional<std::string> dictionary;
    std::string statements, warnings;
  };
  // With 'F' the deletion parts are left out, and a dictionary without *KUR gets one, with a
  // warning, unless it is empty. With 'T' a dictionary is copied as it stands, so a lone K passes
  // without marker or warning.
  for (const Case& c : std::vector<Case>{
           {'F', "*SCHEMA-DEL\nD\n*SCHEMA\nS\n", "*KUR-DEL\nD\n*kur x\nK\n",
            "/TOOL KUR\n*kur x\nK\n" + schema + "S\n", ""},
           {'F', "FIRST\nS\n", "*KUR\nK\n", "/TOOL KUR\n*KUR\nK\n" + schema + "S\n", ""},
           {'F', "*SCHEMA\n", "K1\nK2\n", "/TOOL KUR\n*KUR\nK1\nK2\n" + schema, no_kur},
           {'F', "*SCHEMA-DEL\nD\n", "*KUR-DEL\nD\n", "/TOOL KUR\n*KUR\n" + schema,
            no_schema + no_kur},
           {'F', "*SCHEMA\n", "", "/TOOL KUR\n" + schema, ""},
           {'T', "*SCHEMA\nS\n", "K\n", "/TOOL KUR\nK\n" + schema + "S\n", no_deletions},
           {'T', "*SCHEMA-DEL\nD", {}, "/TOOL SCHEMA\n*SCHEMA-DEL\nD\n" + schema, no_schema},
           {'T',
            "",
            {},
            schema,
            "WARNING: Unexpected End-Of-File in M.  File not uploaded\n" + no_deletions}}) {
    const Design design(c.replace, {{"SCHEMA.XMT", "M\n"}, {"M.CSF", c.schema_file}});
    if (c.dictionary) design.write("M.KUR", dos(*c.dictionary));
    design.build();
    EXPECT_EQ(design.statements(), dos(c.statements));
    EXPECT_EQ(design.warnings(), dos(c.warnings));
  }
}

TEST(UploadFile, CutsLongLinesExceptThoseOfListedFiles) {
  const std::string full(79, 'a');
  const std::string more(200, 'b');
  // The module's line has 179 characters, but the 100 cut off are blanks and bring no warning. In
  // APPL.XMT, 79 characters fit, while the lines of 80 and 279 are cut and share one warning.
  const Design design('F', {{"!!MODULE.KUR", full + std::string(100, ' ') + "\n"},
                            {"APPL.XMT", full + "\n" + full + "b\n" + full + more},
                            {"INPUT.XMT", "MORE\n"},
                            {"MORE", more + "\n" + more + "\n" + full + " /EOD\n/EOD" + more}});
  design.build();
  const std::string line = full + "\n";
  EXPECT_EQ(design.read("UPLOAD.XMT"),
            dos("/ACTION UPLOAD\n/NOREPLACE\n/TOOL KUR\n*KUR-ADD\n" + line + line + line + line +
                full + " /EOD\n/EOD 0000010"));
  EXPECT_EQ(design.warnings(), dos("WARNING: Long lines in APPL.XMT were cut to 79 characters.\n"));
}

TEST(UploadFile, ReplacesUnlessExactlyOnePendingRequestSaysOtherwise) {
  struct Case {
    std::string file, decision, message;
  };
  // A record marked '*' is deleted in a DBF file and does not count, so the first case has one
  // match, whose 't' is not taken for 'T'. In the second, an X after 31 blanks is enough to make
  // the ID differ from a blank one.
  for (const Case& c :
       {Case{requests({request("", 'T', '*'), request("", 't')}), "/NOREPLACE", ""},
        {requests({request("", 'F', '*'), request(std::string(31, ' ') + "X", 'F')}), "/REPLACE",
         "WARNING: No record w/matching REQUEST ID found.  Will DELETE TARGET!"},
        {requests({request("", 'F'), request("", 'F')}), "/REPLACE",
         "WARNING: Multiple matches of REQUEST ID found.  Will DELETE TARGET!"},
        {"damaged", "/REPLACE", "REQUEST.DBF: Coud not use due to fundamental error:"}}) {
    const Design design('F', {{"APPL.XMT", "A\n"}});
    design.write("REQUEST.DBF", c.file);
    const auto outcome = design.build();
    EXPECT_EQ(design.read("UPLOAD.XMT"),
              dos("/ACTION UPLOAD\n" + c.decision + "\nA\n/EOD 0000003"));
    // The messages do not all go to the same place, so log and printer are searched together. The
    // empty message of the first case matches any text.
    EXPECT_THAT(outcome.log + design.warnings(), HasSubstr(c.message));
    EXPECT_EQ(design.read("REQUEST.DBF"), c.file);
  }
}

TEST(UploadFile, ASourceThatIsThereButOfNoUseFailsTheRunAndNothingIsDeleted) {
  for (const char* const name : {"M.CSF", "M.KUR", "!!MODULE.KUR", "APPL.XMT", "INPUT.XMT"}) {
    const Design design('F', {{"SCHEMA.XMT", "M\n"}, {"M.CSF", "*SCHEMA\n"}});
    design.remove(name);
    // Writing below the name makes it a directory: it exists but cannot be read as a file. This
    // differs from a missing source, such as M.KUR, which a build can do without.
    design.write(name + std::string("/in a directory"), "");
    const auto outcome = design.build();
    EXPECT_EQ(outcome.exit_code, 255);
    EXPECT_THAT(outcome.log, HasSubstr(name + std::string(": Access denied")));
    // SCHEMA.XMT, which a successful build deletes, must still be there for the next attempt.
    EXPECT_TRUE(design.exists("SCHEMA.XMT"));
  }

  // Here the search for the pattern itself fails, which ends the run with code 3 instead of 255.
  const auto outcome = Design('F', {{"SCHEMA.XMT", "*\\X\n"}}).build();
  EXPECT_EQ(outcome.exit_code, 3);
  EXPECT_THAT(outcome.log, HasSubstr("DirSrch: -1◄┘"));
}

}  // namespace
