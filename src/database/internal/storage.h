#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  /// Where the query gives the row id; the chosen items and the owners' columns follow.
  int column = 0;
  ItemChoice items = every_item;
  /// Where a walk learns which items its rows are asked for; null when it gives every item.
  ItemChoice* wanted = nullptr;
  /// The sets that it belongs to, the many-to-many ones aside.
  std::vector<Membership> memberships;

  bool has(ItemChoice wanted_items) const { return (items & wanted_items) == wanted_items; }
  /// These two insist that the row has what they give.
  std::string item(Item item) const;
  Record record() const;
  RecordId owner_in(Set set) const;

 private:
  int column_of(Item item) const;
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
/// running, with the owners that its row brings along, and each record type its latest row, which
/// is what makes a walk fast. A walk gives every item at first, and from then on those that its
/// rows have been asked for before; any other is read by the record's id, and the next walk of that
/// kind gives it too.
class Storage {
 public:
  /// Refuses a file that is not a whole design database.
  explicit Storage(std::string host_path);

  /// Gives up every lock, and forgets what another program could now change. A change that is
  /// open is taken back.
  void release();
  /// The same, once the reading has lasted longer than `bound`, unless a change is open. A walk
  /// goes on from its members.
  /// The clock is read once in a few calls, so that a call costs next to nothing.
  void release_after(std::chrono::milliseconds bound) {
    if (--calls_before_clock_ <= 0) release_if_reading_since(bound);
  }

  /// Makes what follows one change until `commit`, which no other program's change comes between.
  /// It begins as a writer, with no read held. Each change outside one is a change of its own; one
  /// begun within another is part of it, and its `commit` commits nothing.
  void begin_change();
  /// Busy leaves the change open, to be committed later.
  void commit();
  /// While the answer lives, each step waits at most so long for another program's lock before it
  /// is `Status::busy`.
  [[nodiscard]] Connection::WaitBound wait_at_most(std::chrono::milliseconds bound) {
    return {connection_, bound};
  }

  const Row& read(RecordId id);
  /// An item of the record, and all of them.
  std::string item(RecordId id, Item item);
  Record record(RecordId id);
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
  /// An owner that a walk brings along. Its sets are looked at when it is asked for.
  struct Carried {
    CarriedOwner owner;
    Row row;
    bool taken = false;
    ItemChoice* wanted = nullptr;
  };

  struct Table {
    std::optional<Statement> by_id;
    std::vector<Set> system_sets;
    std::vector<OwnerColumn> owner_columns;
    Row latest;
    /// The record of this type that a walk brought along and was asked for last.
    Carried* carried = nullptr;
  };

  /// A query of a set's members, and the owners that its row brings along. For the member and
  /// then each owner, it gives the items chosen, and learns those that are wanted.
  struct MemberQuery {
    explicit MemberQuery(Statement prepared) : statement(std::move(prepared)) {}
    Statement statement;
    std::vector<Carried> carried;
    std::vector<ItemChoice> chosen;
    std::vector<ItemChoice> wanted;
    bool learned = false;
  };

  /// A running query of a set, and the member that it has reached.
  struct Cursor {
    MemberQuery* query = nullptr;
    RecordId owner;
    RecordId member;
  };

  using Queries = std::array<std::optional<MemberQuery>, query_count>;

  void begin_reading();
  void release_if_reading_since(std::chrono::milliseconds bound);
  /// Forgets the rows and the places in the sets that have been read.
  void forget();
  /// Refuses a file that is not a whole number of pages.
  void check_size();
  /// Runs the step as part of the open change, or as a change of its own.
  template <typename Step>
  void change(Step step);
  /// The record read by its id, with every item.
  const Row& whole(RecordId id);
  void prepare(MemberQuery& walk, const SetLayout& set, const OwnerLink& owner, Query question,
               std::vector<ItemChoice> chosen);
  void bring_along(MemberQuery& walk, const SetLayout& set, const OwnerLink& owner, Query question);
  MemberQuery& query(Occurrence in, Query question);
  const Row* carried(RecordId id);
  const Row* start(Occurrence in, MemberQuery& query);
  const Row* advance(Set set);
  const Row* next_row(RecordType type, Statement& query);
  const Row* next_row(RecordType type, MemberQuery& query, Occurrence in);
  /// Takes the row of the record whose id is in the column; false when that is null. A walk's
  /// row names no owner in the set walked, which is the walk's.
  bool take(Row& row, RecordType type, const Statement& query, int column,
            ItemChoice items = every_item, std::optional<Occurrence> walked = std::nullopt);
  Table& table_of(RecordType type);
  Cursor& cursor_of(Set set);

  std::string path_;
  Connection connection_;
  std::array<Table, type_count> tables_;
  std::array<std::array<Queries, SetLayout::most_owner_types>, set_count> queries_;
  std::array<Cursor, set_count> cursors_;
  std::chrono::nanoseconds reading_since_{};
  int calls_before_clock_ = 0;
  bool changing_ = false;
  /// The changes begun within the open one and not yet committed.
  int inner_changes_ = 0;
};

}  // namespace database
