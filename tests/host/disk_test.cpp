/*
 * Checks how `host::Disk` lays DOS path, search, text and error rules over the host's file system,
 * and which names `host::WriteGuard` refuses. The fixture puts a machine on an installation of its
 * own; tests make files through `site` and look at them through `disk`, or the other way round, so
 * the two views must agree. The last test runs PROBE as a separate program, so that it can be
 * killed in the middle of a replacement.
 */
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "host/internal/posix.h"
#include "host/write_guard.h"
#include "rig/rig.h"

namespace {

using host::DosError;
using host::WritableName;
using rig::Call;
using testing::ElementsAre;
using testing::Pair;

class Disk : public testing::Test {
 protected:
  // Takes both results without a check, so the file must exist; 100 bytes are enough for the short
  // texts used here.
  std::string contents(std::string_view path) { return *disk.open(path)->read(100); }

  // The order of these three matters: the machine is made on the site, and the disk is a reference
  // into the machine.
  rig::Installation site;
  rig::LocalMachine machine{site};
  host::Disk& disk = machine.disk();
};

TEST_F(Disk, FindsNamesWithoutRegardToCase) {
  site.write("../Dir/NAME.EXT", "upper");
  // "C:..\\DIR" starts from the current directory of drive C, SAMPLE, and so reaches the DIR
  // beside it. Drive Z takes the host's own path, and slashes of both kinds may mix.
  for (const std::string& path :
       {std::string("c:\\dir\\name.ext"), std::string("\\DIR\\\\Name.Ext"),
        std::string("../dir/name.ext"), std::string("C:..\\DIR\\NAME.EXT"),
        site.root().string() + "/dir\\name.ext", "Z:" + site.root().string() + "/DIR/NAME.EXT"}) {
    EXPECT_EQ(contents(path), "upper") << path;
  }
  // Now two names differ only in case, and the one spelled exactly as asked wins over NAME.EXT.
  site.write("../Dir/name.ext", "lower");
  EXPECT_EQ(contents("c:\\dir\\name.ext"), "lower");
  EXPECT_EQ(disk.replace_lines(WritableName::own("C:\\DIR\\New.Txt"), {}), DosError::none);
  // Finds New.Txt by its other spelling and replaces it under its first name, so the directory
  // gains one file and not two.
  EXPECT_EQ(disk.replace_lines(WritableName::own("C:\\DIR\\NEW.TXT"), {}), DosError::none);
  EXPECT_THAT(site.names("../Dir"), ElementsAre("NAME.EXT", "New.Txt", "name.ext"));
}

TEST_F(Disk, ExactLookupReadsNoDirectory) {
  site.write("NOEXT", "");
  // Non-blocking, so that a read with no event queued fails at once and does not wait.
  const host::Descriptor watch(inotify_init1(IN_NONBLOCK));
  for (const auto& directory : {site.root(), site.working_directory}) {
    // Listing a directory raises this event, but so does reading a file in it; the test therefore
    // only opens files.
    inotify_add_watch(watch.get(), directory.c_str(), IN_ACCESS);
  }
  std::array<char, 4096> events{};
  EXPECT_TRUE(disk.open("C:\\SAMPLE\\BL.PTR"));
  // The dot at the end is dropped without a look into the directory.
  EXPECT_TRUE(disk.open("NOEXT."));
  EXPECT_LT(read(watch.get(), events.data(), events.size()), 0);
  // The wrong case can be found only by listing the directory. This also proves that the watch
  // sees such a listing, without which the check before would mean nothing.
  EXPECT_TRUE(disk.open("C:\\SAMPLE\\bl.ptr"));
  EXPECT_GT(read(watch.get(), events.data(), events.size()), 0);
}

TEST_F(Disk, BadPathsGiveDosErrors) {
  // Opening a FIFO to read would wait for a writer, so a disk that did not refuse it would hang
  // this test.
  mkfifo(site.path("FIFO").c_str(), 0600);
  // A file used as a directory, a path that climbs above the root of C and an empty name all count
  // as a path not found, while only the last part missing is a file not found.
  const std::pair<std::string, DosError> cases[] = {
      {"MISSING", DosError::file_not_found},         {"NOWHERE\\FILE", DosError::path_not_found},
      {"BL.PTR\\FILE", DosError::path_not_found},    {"Q:\\FILE", DosError::invalid_drive},
      {"C:\\..\\printer", DosError::path_not_found}, {"", DosError::path_not_found},
      {"C:\\SAMPLE", DosError::access_denied},       {"FIFO", DosError::access_denied},
      {"/dev/zero", DosError::access_denied},
  };
  for (const auto& [path, error] : cases) EXPECT_EQ(disk.open(path).error(), error) << path;
  // The links to standard output look like the regular file that it may be.
  for (const char* const path : {"FIFO", "/dev/stdout", "/proc/self/fd/1"}) {
    EXPECT_EQ(disk.remove(WritableName::own(path)), DosError::access_denied) << path;
  }
  // A FIFO may be neither the source of a rename nor its target.
  EXPECT_EQ(disk.rename(WritableName::own("FIFO"), WritableName::own("bl.ptr")),
            DosError::access_denied);
  EXPECT_EQ(disk.rename_over(WritableName::own("BL.PTR"), WritableName::own("FIFO")),
            DosError::access_denied);
  EXPECT_EQ(disk.remove_directory("C:\\SAMPLE"), DosError::current_directory);
}

TEST_F(Disk, SearchMatchesDosPatterns) {
  // The last name makes SUB.PSB a directory, which matches *.PSB but is no file.
  for (const char* name : {"D/b.psb", "D/A.PSB", "D/AB.PSA", "D/ABC", "D/SUB.PSB/x"}) {
    site.write(name, "");
  }
  const auto found = [&](std::string_view pattern, host::Search search = host::Search::files) {
    const auto entries = disk.find(pattern, search);
    // An error becomes its DOS number as text, so one comparison serves both outcomes: "18" for no
    // match, "3" for a missing directory.
    if (!entries) return std::to_string(host::number(entries.error()));
    std::string names;
    for (const auto& entry : *entries) names += entry.name + " ";
    return names;
  };
  EXPECT_EQ(found("d\\*.PSB"), "A.PSB B.PSB ");
  // A question mark may stand for no character at the end of a name, so A.PSB matches; ABC is too
  // long for two places.
  EXPECT_EQ(found("D\\a?.*"), "A.PSB AB.PSA ");
  // Without a dot the pattern finds only names that have no extension.
  EXPECT_EQ(found("D\\*"), "ABC ");
  EXPECT_EQ(found("D\\sub.psb"), "18");
  EXPECT_EQ(found("D\\sub.psb", host::Search::files_and_directories), "SUB.PSB ");
  EXPECT_EQ(found("E\\*.*"), "3");

  std::vector<std::pair<std::string, int>> attributes;
  for (const auto& entry : *disk.find("D\\*.PSB", host::Search::files_and_directories)) {
    attributes.emplace_back(entry.name, entry.attributes);
  }
  EXPECT_THAT(attributes,
              ElementsAre(Pair("A.PSB", 0x20), Pair("B.PSB", 0x20), Pair("SUB.PSB", 0x10)));
}

TEST_F(Disk, CurrentDriveIsTheDeepestRoot) {
  // The working directory lies under the roots of both C and Z, and C, the deeper, is taken. The
  // text is the drive letter followed by the directory without a leading backslash.
  EXPECT_EQ(disk.current_drive() + disk.current_directory(), "CSAMPLE");
  EXPECT_EQ(disk.select_drive('z'), DosError::none);
  EXPECT_EQ(disk.current_drive() + disk.current_directory(), "Z");
  // Drive C keeps its own current directory while Z is the current drive.
  EXPECT_TRUE(disk.file_exists("C:BL.PTR"));
  // A path with a drive letter also makes that drive the current one.
  EXPECT_EQ(disk.change_directory("C:\\programs"), DosError::none);
  EXPECT_EQ(disk.current_drive() + disk.current_directory(), "CPROGRAMS");
  EXPECT_EQ(disk.free_space('Q').error(), DosError::invalid_drive);
  const auto space = *disk.free_space('C');
  // The expected amount is capped at 1 GiB, as the disk may report less than a large host has.
  // Half of it leaves room for rounding to clusters and for other use of the host's disk
  // meanwhile.
  const auto available = std::min<std::uintmax_t>(std::filesystem::space(".").available, 1 << 30);
  EXPECT_GT(std::uintmax_t{space.free_clusters} * space.bytes_per_cluster, available / 2);
}

TEST_F(Disk, TextEndsAtCtrlZAndLineEndsMayStraddleABuffer) {
  // After 65535 characters the CR is the last byte of the first 65536 and the LF the first of the
  // next.
  const std::string long_line(65535, 'x');
  site.write("TEXT", long_line + "\r\nlf\n\r\nlone\rreturn\r\nlast\x1Ahidden\r\n");
  // A lone LF ends a line, a lone CR stays inside one, and nothing after Ctrl-Z is seen.
  EXPECT_THAT(*disk.read_lines("TEXT"), ElementsAre(long_line, "lf", "", "lone\rreturn", "last"));
  site.write("TEXT", "abcd\r\n");
  host::TextReader reader = *disk.open_text("TEXT");
  EXPECT_EQ(reader.read_piece(3), "abc");
  // The CR LF counts as a single '\n', so the second piece is shorter than the three characters
  // asked for.
  EXPECT_EQ(reader.read_piece(3), "d\n");
  EXPECT_EQ(reader.read_piece(3), std::nullopt);

  // Set only now, since it makes reads fail until the end of the test.
  const rig::Fault fault(site, {.call = Call::read, .error = EIO});
  EXPECT_EQ(disk.read_lines("TEXT").error(), DosError::read_fault);
}

TEST_F(Disk, ALineLongerThanAnyReaderCanUseIsCutAndTheRestSkipped) {
  const std::size_t longest = host::TextReader::longest_line;
  // The first line is 70000 characters too long and the last exactly as long as allowed, so the
  // one is cut and the other stays whole.
  site.write("TEXT",
             std::string(longest + 70000, 'x') + "\r\nnext\r\n" + std::string(longest, 'y'));
  const auto lines = *disk.read_lines("TEXT");
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], std::string(longest, 'x'));
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(lines[2], std::string(longest, 'y'));

  // Of each line only its start, and then the next line.
  site.write("TEXT", "abcdef\r\nxy\r\n" + std::string(longest + 10, 'z') + "\r\nzz\r\nlast");
  host::TextReader reader = *disk.open_text("TEXT");
  std::vector<std::string> starts;
  for (const std::size_t most :
       {std::size_t{3}, std::size_t{3}, longest + 5, std::size_t{3}, std::size_t{3}}) {
    const auto start = reader.read_start_of_line(most);
    ASSERT_TRUE(start);
    // Four characters tell the results apart: the long line shows "zzzz", while "xy\n" keeps the
    // line end that fitted into its three.
    starts.push_back(start->substr(0, 4));
  }
  EXPECT_THAT(starts, ElementsAre("abc", "xy\n", "zzzz", "zz\n", "las"));
  EXPECT_EQ(reader.read_start_of_line(3), std::nullopt);
}

TEST_F(Disk, GuardKnowsTheDesignAndItsInstallationByAnyNameButNoDevice) {
  // The installation's programs are links that lead out of the program directory.
  ASSERT_TRUE(std::filesystem::is_symlink(site.programs() / "MERIDOC"));
  std::filesystem::create_symlink(site.programs() / "PARAMS.DAT", site.path("SETTINGS"));
  site.write("../ELSEWHERE/FREE.LDS", "");
  std::filesystem::create_symlink(site.root() / "ELSEWHERE/FREE.LDS", site.path("FREE"));
  // Hard links: the same files under names of their own.
  std::filesystem::create_hard_link(site.path("DESIGN.DB"), site.path("T.XMT"));
  std::filesystem::create_hard_link(site.programs() / "LDS.GDF", site.path("TYPES"));
  // Another design beside this one, and a directory that only looks like one.
  site.write("../OTHER/DEEP/DOWN/ORDERS.LDS", "");
  for (const char* const name : {"BL.PTR", "REQUEST.DBF", "ORDERS.LDS", "DESIGN.DB"}) {
    std::filesystem::copy(site.path(name), site.root() / "OTHER" / name);
  }
  site.write("../NO DESIGN/BL.PTR", "");
  site.write("../NO DESIGN/ORDERS.LDS", "");
  // A database by its first bytes, and a file that begins almost so.
  std::filesystem::copy(site.path("DESIGN.DB"), site.root() / "ELSEWHERE/SAVED.BAK");
  // The length is given because the text holds a zero byte: 15 characters, the zero and 9 more
  // make 25. It differs from SQLite's header only in the digit, where that has a 3.
  site.write("../ELSEWHERE/NOTES.BAK", std::string("SQLite format 2\0 of notes", 25));
  host::WriteGuard guard(disk, "C:\\PROGRAMS");
  guard.protect("RUN.TMP");
  // Refusal does not depend on the file being there: new names in the program directory or with
  // the ending of a picture, and the journal and WAL names of a database, are refused too.
  for (const char* const name :
       {"C:\\PROGRAMS\\MERIDOC", "\\programs\\new.file", "..\\PROGRAMS", "SETTINGS",
        "design.db-WAL", "..\\SAMPLE\\bl.ptr", "ORDERS\\ORDERS.DFD", "orders\\new.lds", "run.tmp",
        "T.XMT", "TYPES", "..\\OTHER\\DESIGN.DB", "..\\other\\bl.ptr", "C:\\OTHER\\REQUEST.DBF",
        "..\\OTHER\\DESIGN.DB-journal", "..\\OTHER\\ORDERS.LDS",
        "..\\OTHER\\DEEP\\DOWN\\ORDERS.LDS", "..\\OTHER\\NEW.LDS", "C:\\ELSEWHERE\\SAVED.BAK"}) {
    EXPECT_FALSE(guard.check(name)) << name;
  }
  // PROGRAMS.OLD only begins like the protected directory, and NO DESIGN holds just two of the
  // files copied to OTHER. Other names beside the design's own files, such as ORDERS.TXT, stay
  // free.
  for (const char* const name :
       {"NUL", "lpt1:", "PRN", "COM2", "HARBOUR.UPL", "ORDERS.TXT", "FREE", "C:\\ELSEWHERE\\X.LDS",
        "C:\\PROGRAMS.OLD\\PARAMS.DAT", "..\\OTHER\\NOTES.TXT", "..\\NO DESIGN\\BL.PTR",
        "..\\NO DESIGN\\ORDERS.LDS", "C:\\ELSEWHERE\\NOTES.BAK"}) {
    // An accepted name keeps the spelling it was given.
    EXPECT_EQ(guard.check(name)->path(), name);
  }
}

TEST_F(Disk, NoFileTakesThePlaceOfADeviceAFifoOrADirectory) {
  mkfifo(site.path("FIFO").c_str(), 0600);
  std::filesystem::create_symlink("/dev/null", site.path("NOTHING"));
  // A name under /proc is no file of its own, though it leads to a regular one while it is open.
  const host::Descriptor open_file(::open(site.path("BL.PTR").c_str(), O_RDONLY | O_CLOEXEC));
  const std::string descriptor = "/proc/self/fd/" + std::to_string(open_file.get());
  // `c_str` gives all the elements one type, which the list needs.
  for (const std::string name :
       {"NUL", "prn", "/dev/null", "NOTHING", "FIFO", "ORDERS", descriptor.c_str()}) {
    EXPECT_TRUE(disk.takes_no_file(name)) << name;
  }
  // A new name can take a file, and so can NUL once it has an extension.
  for (const char* const name : {"BL.PTR", "NEW.FILE", "C:\\PROGRAMS\\PARAMS.DAT", "NUL.TXT"}) {
    EXPECT_FALSE(disk.takes_no_file(name)) << name;
  }
}

TEST_F(Disk, AFileMadeAnewIsNeverWrittenThroughALink) {
  site.write("../outside/TARGET", "kept");
  const std::filesystem::path target = site.scratch() / "C" / "outside" / "TARGET";
  for (const char* const name : {"MADE", "REPLACED", "FOLLOWED", "DANGLING"}) {
    std::filesystem::create_symlink(name == std::string("DANGLING") ? "nowhere" : target.string(),
                                    site.path(name));
  }
  // The lower-case name finds the link MADE, and the new file takes the link's place, not that of
  // its target.
  EXPECT_EQ(disk.create(WritableName::own("made"))->write("new").error, DosError::none);
  EXPECT_EQ(disk.create(WritableName::own("DANGLING"))->write("new").error, DosError::none);
  // Here the caller asks for the link to be replaced; `replace_lines` further down keeps the link
  // and changes its target.
  auto replacement = disk.create_replacement(WritableName::own("REPLACED"), host::Links::replace);
  EXPECT_EQ(replacement->write("new").error, DosError::none);
  EXPECT_EQ(replacement->close(), DosError::none);
  for (const char* const name : {"MADE", "REPLACED", "DANGLING"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(site.path(name))) << name;
    EXPECT_EQ(site.read(name), "new") << name;
  }
  EXPECT_EQ(site.read("../outside/TARGET"), "kept");
  // Would exist if the dangling link had been followed.
  EXPECT_FALSE(site.exists("nowhere"));

  // A file replaced in its place is what the link leads to.
  EXPECT_EQ(disk.replace_lines(WritableName::own("FOLLOWED"), {"followed"}), DosError::none);
  EXPECT_TRUE(std::filesystem::is_symlink(site.path("FOLLOWED")));
  EXPECT_EQ(site.read("../outside/TARGET"), "followed\r\n");
}

TEST_F(Disk, ReplacedFileIsWholeWhateverFailsOrDies) {
  for (const bool kill : {false, true}) {
    for (const Call call : {Call::open, Call::write, Call::sync, Call::close, Call::rename}) {
      site.write("D/FILE", "old");
      // Faults only the temporary file, at one step of the replacement for each turn, and ends
      // with the turn. With `kill` the program dies at that call, so it logs nothing.
      rig::Fault fault(site, {.call = call, .file = "*.$$$", .kill = kill});
      EXPECT_EQ(site.run({PROBE, "replace", "D\\FILE"}).log, kill ? "" : "replace 39\n");
      EXPECT_EQ(site.read("D/FILE"), "old");
      // A killed program cannot tidy up, so only a failure that it lives through must leave no
      // temporary file.
      if (!kill) {
        EXPECT_THAT(site.names("D"), ElementsAre("FILE"));
      }
    }
  }
  // With no fault set the replacement works, even if killed runs have left files in the directory.
  EXPECT_EQ(site.run({PROBE, "replace", "D\\FILE"}).log, "replace 0\n");
  EXPECT_EQ(site.read("D/FILE"), "new\r\n");
}

}  // namespace
