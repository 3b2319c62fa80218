/*
 * Checks the library that reads and writes dBASE III files by running it on real files and
 * comparing statuses, windows and bytes with what they should be. The fixture writes T.DBF with
 * twenty records, and the tests open handles on it, change records and read the file back. A
 * handle holds its records in a window, a buffer in memory, so a change can stay there until the
 * window moves or the handle closes. An expected status pairs a code with a trace number, which
 * tells apart refusals that share a code.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "console/dbase/library.h"
#include "console/dbase/locks.h"
#include "console/dbase/records.h"
#include "console/dbase/window.h"
#include "console/dbase/writing.h"
#include "dbf_files.h"
#include "host/clock.h"
#include "rig/rig.h"

namespace dbase {

// Googletest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the namespace of Status and outside the unnamed one.
void PrintTo(Status status, std::ostream* out) {
  *out << static_cast<int>(status.code) << " at " << status.dbf_trace;
}

namespace {

using dbf_files::table;
using dbf_files::undated;
using enum Code;
using enum LockMode;

constexpr Status success{};

/// Active records that hold their own numbers.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> records;
  // The leading blank is the flag of a record that is not deleted, so 2 gives " 1" and " 2".
  for (int n = 1; n <= count; ++n) records.push_back(' ' + std::to_string(n));
  return records;
}

class Dbase : public testing::Test {
 protected:
  // A record takes 64 bytes with its flag, so eight fill a window of 512 bytes. The window
  // positions expected below rest on this.
  Dbase() { site.write("T.DBF", table(63, numbered(20))); }

  // Only for an open that must succeed, since the result is dereferenced without a check.
  DbfHandle& open(OpenMode mode) { return **library.dbf_open("T.DBF", mode); }

  // Puts an asterisk before the trimmed data of a deleted record, so one string shows both flag
  // and text.
  static std::string read(DbfHandle& file, std::int64_t number) {
    const auto record = dbf_read_record(file, number);
    return (record->deleted ? "*" : "") + std::string(host::trim(record->data));
  }

  // The order matters: the machine is built on the site and the library on the machine's disk, and
  // they are destroyed in reverse.
  rig::Installation site;
  rig::LocalMachine machine{site};
  Library library{machine.disk()};
};

TEST_F(Dbase, RefusesAHeaderThatCannotBeTrue) {
  // A header of 65 bytes, three records of 10 and the end mark make 96 bytes.
  const std::string sound = table(9, numbered(3));
  const auto with = [&](std::size_t offset, char byte) {
    return std::string(sound).replace(offset, 1, 1, byte);
  };
  // Each row breaks one thing. Byte 9 set to 1 makes the header 65 + 256 = 321 bytes, more than
  // the file has. A record length of 11 or 0 disagrees with the field of 9 and its flag. Two bytes
  // off the end cut into the last record, and 0x80 in byte 7 makes the record count huge. The last
  // row loses just the end mark, which is accepted, as is a first byte of 0x83.
  for (const auto& [bytes, status] : std::vector<std::pair<std::string, Status>>{
           {sound.substr(0, 9), {fundamental, 204}},
           {with(9, 1), {fundamental, 205}},
           {with(0, '\x8B'), {not_dbase, 206}},
           {with(10, 11), {not_dbase, 207}},
           {with(10, 0), {not_dbase, 207}},
           {with(8, 0), {not_dbase, 208}},
           {with(64, ' '), {not_dbase, 208}},
           {sound.substr(0, sound.size() - 2), {fundamental, 209}},
           {with(7, '\x80'), {fundamental, 209}},
           {with(0, '\x83').substr(0, sound.size() - 1), success}}) {
    site.write("T.DBF", bytes);
    EXPECT_EQ(library.dbf_open("T.DBF", OpenMode::exclusive).status(), status);
  }
}

TEST_F(Dbase, HasTenHandlesThatAreOfNoUseOnceClosed) {
  EXPECT_EQ(library.dbf_open("T.DBF", OpenMode{0x82}).status(), (Status{fundamental, 201}));
  DbfHandle& first = open(OpenMode::shared);
  // These nine and the first make ten, so the next open finds no handle free.
  for (int n = 2; n <= 10; ++n) open(OpenMode::shared_by_record);
  EXPECT_EQ(library.dbf_open("T.DBF", OpenMode::shared).status(), (Status{fundamental, 202}));

  EXPECT_EQ(dbf_close(first), success);
  for (const Status status : {dbf_close(first), dbf_read_record(first, 1).status(),
                              dbf_delete_record(first, 1), dbf_lock_count(first, once)}) {
    EXPECT_EQ(status, (Status{fundamental, 390}));
  }
  // Closing freed this one handle, so the next open must return the same object.
  EXPECT_EQ(&open(OpenMode::shared), &first);
  // The date is compared too: handles that changed nothing must not even stamp the file.
  EXPECT_EQ(site.read("T.DBF"), table(63, numbered(20)));
}

TEST_F(Dbase, MovesItsWindowEitherWayAndNeverHandsBackStaleBytes) {
  DbfHandle& file = open(OpenMode::exclusive);
  const auto window = [&] { return std::pair<long, long>(file.window.first, file.window.count); };
  EXPECT_EQ(read(file, 1) + read(file, 8), "18");
  EXPECT_EQ(window(), std::pair(1L, 8L));
  // Fetched backward, record 20 becomes the last in the window, 14 + 7 - 1 = 20, with the records
  // before it at hand.
  EXPECT_EQ(host::trim(dbf_get_record(file, 20, Direction::backward)->data), "20");
  EXPECT_EQ(window(), std::pair(14L, 7L));
  EXPECT_EQ(dbf_read_record(file, 0).status(), (Status{out_of_range, 401}));
  EXPECT_EQ(dbf_delete_record(file, 21), (Status{out_of_range, 702}));

  // The exclusive handle still counts 20 records, so record 3 passes the range check. It lies
  // outside the window of 14 to 20 and must come from the file, where it would begin at byte 65 +
  // 2 * 64 = 193, the last byte left. The read has to fail rather than return old bytes.
  site.write("T.DBF", table(63, numbered(2)));
  EXPECT_EQ(dbf_read_record(file, 3).status(), (Status{fundamental, 403}));
}

TEST_F(Dbase, GivesEveryWindowRoomForAtLeastOneRecord) {
  // The size starts at 512 and doubles until eight records fit, up to 16384: 8 * 64 = 512 still
  // fits, 8 * 65 = 520 needs 1024. Where a record and one more byte exceed 16384, the size is the
  // length plus one, as in 16384 giving 16385.
  for (const auto& [length, size] :
       std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 512},
                                                          {64, 512},
                                                          {65, 1024},
                                                          {124, 1024},
                                                          {200, 2048},
                                                          {512, 4096},
                                                          {1024, 8192},
                                                          {1025, 16384},
                                                          {16383, 16384},
                                                          {16384, 16385},
                                                          {65535, 65536}}) {
    EXPECT_EQ(dbf_buffer_size(length), size) << length;
  }
}

TEST_F(Dbase, ByRecordHasAWindowOfOneRecord) {
  for (const OpenMode mode : {OpenMode::exclusive_by_record, OpenMode::shared_by_record}) {
    DbfHandle& file = open(mode);
    // One record of 64 bytes and one byte more.
    EXPECT_EQ(file.window.buffer.size(), 65);
    EXPECT_EQ(read(file, 7), "7");
    EXPECT_EQ(std::pair(file.window.first, file.window.count), std::pair(7L, 1L));
    EXPECT_EQ(dbf_close(file), success);
  }
}

/// Seventy fields of 255 characters make a record longer than the largest usual window.
constexpr int long_fields = 70;
// This is 17850, so a record with its flag takes 17851 bytes, against a usual limit of 16384.
constexpr std::size_t long_data_length = std::size_t{long_fields} * 255;

/// Two such records.
std::string long_records(char first, char second) {
  constexpr int fields = long_fields;
  constexpr std::size_t data_length = long_data_length;
  std::string bytes(32, '\0');
  bytes[0] = '\x03';
  host::put_u32(bytes, 4, 2);
  host::put_u16(bytes, 8, 32 * (fields + 1) + 1);
  host::put_u16(bytes, 10, data_length + 1);
  std::string descriptor(32, '\0');
  descriptor[0] = 'F';
  descriptor[11] = 'C';
  descriptor[16] = '\xFF';
  for (int n = 0; n < fields; ++n) bytes += descriptor;
  return bytes + '\r' + ' ' + std::string(data_length, first) + ' ' +
         std::string(data_length, second) + '\x1A';
}

TEST_F(Dbase, ReadsRecordsLongerThanAUsualWindow) {
  site.write("T.DBF", long_records('a', 'b'));
  DbfHandle& file = open(OpenMode::exclusive);
  // Reading the second record first makes the window move back for the other.
  EXPECT_EQ(read(file, 2), std::string(long_data_length, 'b'));
  EXPECT_EQ(read(file, 1), std::string(long_data_length, 'a'));
}

TEST_F(Dbase, ChangesReachTheFileWhenTheWindowMovesAndAtTheClose) {
  for (const OpenMode mode : {OpenMode::exclusive_by_record, OpenMode::shared_by_record}) {
    site.write("T.DBF", table(4, {" a", "?b", "*cccc", " d"}));
    DbfHandle& file = open(mode);
    EXPECT_EQ(dbf_delete_record(file, 1), success);
    // The deletion is still in the window alone; reading record 2 moves the window of one record
    // and writes it out.
    EXPECT_EQ(site.read("T.DBF")[dbf_files::header_length], ' ');
    // The flag of this record is a question mark: whatever is not a blank here reads as deleted.
    EXPECT_EQ(read(file, 2), "*b");
    EXPECT_EQ(site.read("T.DBF")[dbf_files::header_length], '*');
    EXPECT_EQ(dbf_recall_record(file, 2), success);
    // Writing the fields also clears the deletion flag and pads "new" with a blank over the old
    // "cccc".
    EXPECT_EQ(dbf_write_record(file, 3, "new", WriteMode::fields), success);

    // The day is taken before and after the close, so that a run across midnight still passes.
    const host::DateTime before = host::now();
    EXPECT_EQ(dbf_close(file), success);
    const auto stamp = [](host::DateTime day) {
      return std::string{char(day.year - 1900), char(day.month), char(day.day)};
    };
    EXPECT_THAT(site.read("T.DBF").substr(1, 3), testing::AnyOf(stamp(before), stamp(host::now())));
    EXPECT_EQ(undated(site.read("T.DBF")), undated(table(4, {"*a", " b", " new", " d"})));
  }
}

TEST_F(Dbase, AFlushAppendsInsertsAndRemovesRecords) {
  // Some 19,000 bytes must move, which takes three pieces.
  const auto old_records = numbered(300);
  struct Case {
    WindowState state;
    int place;
  };
  for (const auto [state, place] : {Case{WindowState::DBF_APPENDED, 301},
                                    {WindowState::DBF_INSERTED, 3},
                                    {WindowState::DBF_REMOVED, 3}}) {
    auto records = old_records;
    const auto at = records.begin() + place - 1;
    // Place 301 is the end of the 300 records, so the append inserts there; the removal drops
    // records 3 and 4.
    state == WindowState::DBF_REMOVED ? records.erase(at, at + 2)
                                      : records.insert(at, {" x", " y"});

    site.write("T.DBF", table(63, old_records));
    DbfHandle& file = open(OpenMode::exclusive);
    // The state is set by hand: two records waiting in the window to be appended or inserted at
    // that place, or two to be removed from it.
    file.window = {state, place, 2, host::pad_right(host::pad_right(" x", 64) + " y", 512)};
    EXPECT_EQ(*dbf_record_count(file), std::ssize(records));
    // Record 200 is the old 198 after the insertion and the old 202 after the removal, so this
    // fails if the tail moved the wrong way.
    EXPECT_EQ(' ' + read(file, 200), records[199]);
    EXPECT_EQ(dbf_close(file), success);
    // Bytes past the expected length are not compared, so the file may stay longer than its
    // records after a removal.
    const std::string expected = undated(table(63, records));
    EXPECT_EQ(undated(site.read("T.DBF")).substr(0, expected.size()), expected);
  }
}

TEST_F(Dbase, ReportsALackOfMemoryAndLeavesACallersBufferAlone) {
  constexpr auto too_much = std::numeric_limits<std::int64_t>::max();
  DbfHandle& file = open(OpenMode::exclusive);
  EXPECT_EQ(dbf_alloc_buffer(too_much, file), (Status{out_of_memory, 3301}));
  EXPECT_EQ(dbf_alloc_fields(too_much, file.header), (Status{out_of_memory, 3401}));

  // The flag marks the buffer as the caller's, so neither freeing nor allocating may replace it.
  file.window = {.buffer = std::string(3 * 64 + 1, '?'), .buffer_supplied = true};
  dbf_free_buffer(file);
  EXPECT_EQ(dbf_alloc_buffer(1024, file), success);
  EXPECT_EQ(read(file, 5), "5");
  // The caller's 193 bytes hold three records of 64; a buffer of 1024 would have held many more.
  EXPECT_EQ(file.window.count, 3);
}

TEST_F(Dbase, LocksExcludeEachOtherWithinAHandle) {
  DbfHandle& alone = open(OpenMode::exclusive);
  // An exclusive handle has no use for locks, and asking for one is an error.
  EXPECT_EQ(dbf_lock_file(alone, once), (Status{fundamental, 8051}));
  EXPECT_EQ(dbf_lock_record(alone, 1, 1, once), (Status{fundamental, 8126}));
  EXPECT_EQ(dbf_lock_count(alone, once), (Status{fundamental, 8151}));
  EXPECT_EQ(dbf_close(alone), success);

  DbfHandle& file = open(OpenMode::shared);
  // The braced list makes these calls from top to bottom while it is built, each in the state that
  // the earlier ones left, and the loop below merely compares. Moving a row therefore changes what
  // later rows give. A handle holds one range at a time, a count lock may stand beside it, and a
  // file lock needs both gone. Releasing 0, 0 frees the range of 5 and 6. Asking again for a lock
  // already held is refused even with wait, which could otherwise never end.
  const std::vector<std::pair<Status, Status>> steps{
      {dbf_lock_count(file, release), {not_locked, 8161}},
      {dbf_lock_file(file, release), {not_locked, 8056}},
      {dbf_lock_record(file, 0, 0, release), {not_locked, 8186}},
      {dbf_lock_record(file, 5, 2, verify), {region_free, 8202}},
      {dbf_lock_record(file, 5, 2, once), success},
      {dbf_lock_record(file, 6, 1, verify), success},
      {dbf_lock_record(file, 8, 2, once), {already_locked, 8176}},
      {dbf_lock_file(file, once), {range_locked, 8054}},
      {dbf_lock_count(file, wait), success},
      {dbf_lock_count(file, once), {already_locked, 8163}},
      {dbf_lock_file(file, once), {count_locked, 8053}},
      {dbf_lock_count(file, release), success},
      {dbf_lock_record(file, 0, 0, release), success},
      {dbf_lock_file(file, once), success},
      {dbf_lock_file(file, wait), {already_locked, 8055}},
      {dbf_lock_record(file, 8, 2, once), {file_locked, 8175}},
      {dbf_lock_count(file, once), {file_locked, 8162}},
      {dbf_lock_file(file, release), success},
      {dbf_lock_record(file, 8, 2, once), success},
      {dbf_lock_record(file, 8, 2, LockMode{4}), {fundamental, 8129}},
      {dbf_lock_count(file, LockMode{4}), {fundamental, 8201}}};
  for (std::size_t n = 0; n < steps.size(); ++n) EXPECT_EQ(steps[n].first, steps[n].second) << n;
}

TEST_F(Dbase, ASharedHandleSeesWhatOthersDidAndItsCloseCanBeTriedAgain) {
  DbfHandle& file = open(OpenMode::shared_by_record);
  EXPECT_EQ(dbf_lock_record(file, 1, 1, once), success);
  EXPECT_EQ(read(file, 1), "1");
  EXPECT_EQ(dbf_lock_record(file, 1, 1, release), success);
  // The handle opened with 20 records and has read record 1, yet it must now give the new count
  // and the new text.
  site.write("T.DBF", table(63, {" changed", " 2"}));
  EXPECT_EQ(*dbf_record_count(file), 2);
  EXPECT_EQ(read(file, 1), "changed");

  EXPECT_EQ(dbf_delete_record(file, 2), success);
  DbfHandle& other = open(OpenMode::shared);
  // The deletion obliges the close to stamp the date, whose bytes the other handle now holds. The
  // refused close leaves the handle open, so it succeeds once that lock is gone.
  EXPECT_EQ(dbf_lock_bytes(*other.file, once, date_bytes), success);
  EXPECT_EQ(dbf_close(file), (Status{lock_refused, 302}));
  EXPECT_EQ(dbf_close(other), success);
  EXPECT_EQ(dbf_close(file), success);
}

TEST_F(Dbase, ARefusedDateLockDoesNotHideChangesThatTheCloseLost) {
  DbfHandle& file = open(OpenMode::shared_by_record);
  DbfHandle& other = open(OpenMode::shared);
  // The window holds one record, so at most one of the two deletions is still waiting in it when
  // the file lock comes.
  EXPECT_EQ(dbf_delete_record(file, 1), success);
  EXPECT_EQ(dbf_delete_record(file, 2), success);
  EXPECT_EQ(dbf_lock_file(other, once), success);
  // The lost record outranks the refused date in the status, and this time the handle is closed,
  // so there is no second try.
  EXPECT_EQ(dbf_close(file), (Status{write_failure, 1206}));
  EXPECT_TRUE(failed(dbf_check_handle(file)));
}

TEST_F(Dbase, AnotherProcessIsRefusedALockedRangeOrWaitsForIt) {
  // The two processes take turns through marker files: LOCKED says that the range is held, WAITING
  // that the parent is about to wait for it.
  const pid_t holder = fork();
  if (holder == 0) {
    DbfHandle& file = open(OpenMode::shared_by_record);
    // Expectations that fail in the child would not reach the parent's results, so the outcome
    // travels in the exit code.
    bool sound = !failed(dbf_lock_record(file, 5, 2, once));
    site.write("LOCKED", "");
    // The wait stands before "&& sound" so that it happens even after an earlier failure.
    sound = rig::eventually([&] { return site.exists("WAITING"); }) && sound;
    sound = !failed(dbf_delete_record(file, 6)) && !failed(dbf_close(file)) && sound;
    // Leaves without running destructors or exit handlers on the child's copy of the test.
    _exit(sound ? 0 : 1);
  }
  ASSERT_TRUE(rig::eventually([&] { return site.exists("LOCKED"); }));
  EXPECT_EQ(library.dbf_open("T.DBF", OpenMode::exclusive).status(), (Status{fundamental, 203}));
  DbfHandle& file = open(OpenMode::shared_by_record);
  // The range of 6 and 7 overlaps the held 5 and 6 in one record, which is enough; record 7 alone
  // is free.
  EXPECT_EQ(dbf_lock_record(file, 6, 2, once), (Status{lock_refused, 8203}));
  EXPECT_EQ(dbf_lock_file(file, once), (Status{lock_refused, 8203}));
  EXPECT_EQ(dbf_lock_record(file, 7, 1, verify), (Status{region_free, 8202}));

  site.write("WAITING", "");
  EXPECT_EQ(dbf_lock_record(file, 6, 2, wait), success);
  // The deletion must be in the file by the time the other process gives up its lock.
  EXPECT_EQ(read(file, 6), "*6");
  int status = -1;
  waitpid(holder, &status, 0);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace dbase
