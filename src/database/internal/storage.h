#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/internal/layout.h"
#include "database/internal/queries.h"
#include "database/internal/sqlite.h"
#include "database/record.h"

namespace database {

struct Membership {
  Set set;
  RecordId owner;
};

/// A record as it is stored.
struct Row {
  RecordId id;
  /// The query that stands on this row. Items are fetched from it only when they are asked for.
  const Statement* query = nullptr;
  /// The sets that it belongs to, the many-to-many ones aside.
  std::vector<Membership> memberships;

  std::string item(Item item) const;
  Record record() const;
  RecordId owner_in(Set set) const;
};

/// The members of a set under one owner.
struct Occurrence {
  Set set;
  RecordId owner;
};

/// The records of a design file, without any notion of currency. Whatever goes wrong is thrown as a
/// `Failure`. A row that is handed out stays valid until the next call; null is "not found".
///
/// Reading opens a transaction that lasts until `release`. Meanwhile each set keeps its query
/// running and each record type its latest row, which is what makes a walk fast.
class Storage {
 public:
  /// Refuses a file that is not a whole design database.
  explicit Storage(std::string host_path);

  /// Gives up every lock, and forgets what another program could now change. A change that is
  /// open is taken back.
  void release();
  /// The same, once the reading has lasted longer than `bound`, unless a change is open. A walk
  /// goes on from its members.
  void release_after(std::chrono::milliseconds bound);

  /// Makes what follows one change until `commit`, which no other program's change comes between.
  /// It begins as a writer, with no read held. Each change outside one is a change of its own.
  void begin_change();
  /// Busy leaves the change open, to be committed later.
  void commit();
  /// How long each step waits for another program's lock, before it is `Status::busy`.
  void wait_at_most(std::chrono::milliseconds bound) { connection_.wait_at_most(bound); }

  const Row& read(RecordId id);
  const Row* nth(Occurrence in, std::int64_t index);
  const Row* after(Occurrence in, RecordId member);
  const Row* last(Occurrence in);
  const Row* keyed(Occurrence in, std::string_view key);

  std::int64_t count(Occurrence in);
  std::int64_t preceding(Occurrence in, RecordId member);
  bool contains(Occurrence in, RecordId member);

  RecordId insert(const Record& record, const std::vector<Membership>& memberships);
  void update(RecordId id, Item item, std::string_view value);
  void remove(RecordId id);
  void connect(Occurrence in, RecordId member);
  void disconnect(Occurrence in, RecordId member);

 private:
  struct Table {
    std::optional<Statement> by_id;
    std::vector<Set> system_sets;
    std::vector<OwnerColumn> owner_columns;
    Row latest;
  };

  /// A running query of a set, and the member that it has reached.
  struct Cursor {
    Statement* query = nullptr;
    RecordId owner;
    RecordId member;
  };

  using Queries = std::array<std::optional<Statement>, query_count>;

  void begin_reading();
  /// Forgets the rows and the places in the sets that have been read.
  void forget();
  /// Refuses a file that is not a whole number of pages.
  void check_size();
  /// Runs the step as part of the open change, or as a change of its own.
  template <typename Step>
  void change(Step step);
  Statement& query(Occurrence in, Query question);
  const Row* start(Occurrence in, Statement& query);
  const Row* advance(Set set);
  const Row* next_row(RecordType type, Statement& query);
  Table& table_of(RecordType type);
  Cursor& cursor_of(Set set);

  std::string path_;
  Connection connection_;
  std::array<Table, type_count> tables_;
  std::array<std::array<Queries, SetLayout::most_owner_types>, set_count> queries_;
  std::array<Cursor, set_count> cursors_;
  std::chrono::steady_clock::time_point reading_since_;
  bool changing_ = false;
};

}  // namespace database
