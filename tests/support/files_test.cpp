/*
 * Tests the splitting and completing of paths, the copying, probing and finding of files, and the
 * starting of programs. The tests on FilesTest put files into the site of their Workplace, call
 * the library, and compare the names and contents found afterwards. A rig::Fault makes the chosen
 * system call fail while it is in scope.
 */
#include "workplace.h"

namespace {

using namespace support;
using namespace std::string_literals;
using host::DosError;

// Workplace is a base, so its library exists before the references are bound to it.
struct FilesTest : testing::Test, Workplace {
  Files& files = library.files;
  Dos& dos = library.dos;
};

TEST(Paths, SplitIntoParts) {
  // Each case has a path, the number of its fault and the parts. Here 1 goes with a bad drive, 3
  // with a bad directory, and 2 with a name or extension that is missing or malformed. Parts read
  // before the fault are kept, so "A*\\B" still gives "A*".
  const std::vector<std::tuple<std::string, int, PathParts>> cases{
      {" c:/dir/name.ext ", 0, {'C', "\\DIR", "NAME", "EXT"}},
      {"C:NAME.", 0, {'C', "", "NAME", ""}},
      {"\\N*.?", 0, {' ', "\\", "N*", "?"}},
      {"..\\A.B\\12345678", 0, {' ', "..\\A.B", "12345678", ""}},
      {"C:\\", 2, {'C', "\\", "", ""}},
      {"..", 2, {' ', "..", "", ""}},
      {"", 2, {}},
      {"AB:NAME", 1, {}},
      {"1:NAME", 1, {}},
      {"C:A\\\\B", 3, {'C'}},
      {"A...B", 3, {}},
      {"A*\\B", 3, {' ', "A*"}},
      {"123456789", 2, {' ', "", "123456789"}},
      {"A B", 2, {' ', "", "A B"}},
      {"A.LONG", 2, {' ', "", "A", "LONG"}},
      {"A.B.C", 2, {' ', "", "A", "B.C"}},
  };
  for (const auto& [path, code, parts] : cases) {
    EXPECT_EQ(static_cast<int>(FS_SPLITPATH(path).fault), code) << path;
    EXPECT_EQ(FS_SPLITPATH(path).parts, parts) << path;
  }
}

TEST_F(FilesTest, JoinsAndCompletesPaths) {
  EXPECT_EQ(FS_MAKEPATH({.name = "*", .extension = "PSB"}), "*.PSB");
  EXPECT_EQ(FS_MAKEPATH({'C', "\\"}), "C:\\");
  EXPECT_EQ(FS_FULLPATH(dos, "a.b"), "C:\\SAMPLE\\A.B");
  EXPECT_EQ(FS_FULLPATH(dos, "c:sub\\a"), "C:\\SAMPLE\\SUB\\A");
  EXPECT_EQ(FS_FULLPATH(dos, "\\a"), "C:\\A");
  // A path on a drive other than the current one is put in capitals but not completed.
  EXPECT_EQ(FS_FULLPATH(dos, "d:sub\\a"), "D:SUB\\A");
}

TEST_F(FilesTest, CopiesWithOrWithoutTheDate) {
  namespace fs = std::filesystem;
  const std::string contents(10000, 'x');
  site.write("FROM", contents);
  // Whole seconds, so that the comparison for equality below does not hang on a finer part of the
  // time.
  const auto long_ago = std::chrono::floor<std::chrono::seconds>(fs::last_write_time("FROM")) -
                        std::chrono::hours(100);
  fs::last_write_time("FROM", long_ago);
  // Upper and lower case name the same file, so this copies a file onto itself, which must succeed
  // and keep its contents.
  EXPECT_EQ(files.FS_COPYFILE("FROM", host::WritableName::own("from")), 0);
  EXPECT_EQ(files.FS_COPYFILE("FROM", host::WritableName::own("DATED")), 0);
  EXPECT_EQ(files.FS_COPYFILE("FROM", host::WritableName::own("NEW"), CopyDate::today), 0);
  for (const char* const name : {"FROM", "DATED", "NEW"}) EXPECT_EQ(site.read(name), contents);
  EXPECT_EQ(fs::last_write_time("DATED"), long_ago);
  EXPECT_GT(fs::last_write_time("NEW"), long_ago);
}

TEST_F(FilesTest, FailedCopyLeavesTheTargetAndNothingElse) {
  site.write("FROM", std::string(10000, 'x'));
  site.write("TO", "good");
  const auto names = site.names();
  EXPECT_EQ(files.FS_COPYFILE("GONE", host::WritableName::own("TO")), 2);
  // The write stops halfway through the 10000 bytes. The rename case needs a copy that is written
  // under another name and moved over TO at the end.
  const std::vector<std::pair<rig::FaultRule, int>> cases{
      {{.call = rig::Call::write, .after = 5000, .by_bytes = true}, -1},
      {{.call = rig::Call::read, .file = "FROM", .after = 1, .error = EIO}, 30},
      {{.call = rig::Call::rename, .error = EACCES}, 5},
  };
  for (const auto& [rule, result] : cases) {
    const rig::Fault fault(site, rule);
    EXPECT_EQ(files.FS_COPYFILE("FROM", host::WritableName::own("TO")), result);
  }
  EXPECT_EQ(site.read("TO"), "good");
  EXPECT_EQ(site.names(), names);
}

TEST_F(FilesTest, ProbesLeaveEveryFileAsItWas) {
  site.write("@.TMP", "mine");
  site.write("KEPT", "mine too");
  const auto names = site.names();
  EXPECT_EQ(dos.DO_WRITABLE('C'), Writable::yes);
  EXPECT_EQ(dos.DO_WRITABLE('A'), Writable::cannot_create);
  EXPECT_EQ(files.FS_CANWRITE("new.txt"), 0);
  EXPECT_NE(files.FS_CANWRITE("kept"), 0);
  EXPECT_NE(files.FS_CANWRITE("gone\\new"), 0);
  {
    const rig::Fault fault(site, {.call = rig::Call::write});
    // A file that can be created but not written counts as a failure too, and the names below show
    // that the attempt leaves nothing behind.
    EXPECT_NE(files.FS_CANWRITE("new.txt"), 0);
  }
  EXPECT_EQ(site.names(), names);
  EXPECT_EQ(site.read("@.TMP") + site.read("KEPT"), "minemine too");
}

TEST_F(FilesTest, FindsFilesOneAfterTheOther) {
  ASSERT_EQ(files.FS_MKDIR("B.TST"), DosError::none);
  site.write("a.tst", "12");
  site.write("C.TST", "");
  EXPECT_EQ(dos.DO_FINDFILE("*.TST", host::Search::files, true)->size, 2);
  // With false the search goes on from the last one and its new pattern is ignored. B.TST is
  // passed over as a directory.
  EXPECT_EQ(dos.DO_FINDFILE("A.TST", host::Search::files, false)->name, "C.TST");
  EXPECT_EQ(dos.DO_FINDFILE("*.TST", host::Search::files, false).error(), DosError::no_more_files);
  EXPECT_EQ(files.FS_EXISTS("a.t?t"), 0);
  EXPECT_NE(files.FS_EXISTS("b.tst"), 0);
  EXPECT_EQ(files.FS_EXISTS("a:a.tst"), 1);
  EXPECT_EQ(files.FS_EXISTS("a...tst"), 3);
}

TEST_F(FilesTest, ProgramsGetTheWordsOfTheTailAndTheirEnvironment) {
  site.write_script("CHILD", "echo \"$#:$1:$2:$COLOUR\" >> seen; exit 3");
  ProgramStart& programs = library.programs;
  // The suffix s keeps the NUL between the two settings; a plain literal would end at SIZE=1.
  programs.EX_SETENV("SIZE=1\0COLOUR=red"s);
  EXPECT_EQ(*programs.EX_RUN("C:\\PROGRAMS\\CHILD.EXE", "   a   $b"), 3);
  EXPECT_EQ(*programs.EX_RUNCR("C:\\PROGRAMS\\CHILD.EXE", "a b\0"s), 3);
  // Only the first start sees COLOUR, and $b arrives as it was typed, not expanded.
  EXPECT_EQ(site.read("seen"), "2:a:$b:red\n2:a:b:\n");
  EXPECT_EQ(programs.EX_RUNCR("GONE.EXE", "").error(), DosError::file_not_found);
}

}  // namespace
