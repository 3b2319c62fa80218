#include "database/internal/storage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "host/code_page.h"
#include "host/strings.h"

namespace database {
namespace {

constexpr int id_column = 0;

/// The let-go check reads the clock once in so many calls.
constexpr int calls_per_clock_reading = 8;

/// The coarse clock is read from memory, whatever the machine's clock source is.
std::chrono::nanoseconds coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// A value as its column takes it. The column's affinity makes a number of digits.
std::string stored_form(Item item, std::string_view value) {
  const bool is_text = layout_of(item).kind == ItemKind::text;
  return host::to_utf8(is_text ? value : host::trim(value));
}

/// The digits of a number, written here rather than by SQLite, which would keep a copy of them.
using Digits = std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2>;

/// How many items there are in the choice. A record has few, and a walk chooses fewer.
int count_of(ItemChoice items) {
  int count = 0;
  for (; items != 0; items &= items - 1) ++count;
  return count;
}

/// Hands the column's value to `use` as text in the code page.
template <typename Use>
auto with_text(const ItemLayout& item, const Statement& query, int column, Use use) {
  if (const ItemKind kind = item.kind;
      (kind == ItemKind::integer || kind == ItemKind::reference) && query.is_integer(column)) {
    Digits digits{};
    const auto written = std::to_chars(digits.begin(), digits.end(), query.integer(column));
    return use(std::string_view(digits.data(), written.ptr));
  }
  const std::string_view utf8 = query.text(column);
  if (host::is_printable_ascii(utf8)) return use(utf8);
  return use(std::string_view(host::from_utf8(utf8)));
}

/// The id in the column, if it is not null. A null reads as 0, which is rarely an id.
std::optional<std::int64_t> id_in(const Statement& query, int column) {
  const std::int64_t id = query.integer(column);
  if (id == 0 && query.is_null(column)) return std::nullopt;
  return id;
}

/// SQLite opens a journal that it finds, and a FIFO there would keep it waiting for ever.
void check_journal(const std::string& path) {
  std::error_code error;
  const auto journal = std::filesystem::status(path + "-journal", error);
  if (std::filesystem::exists(journal) && !std::filesystem::is_regular_file(journal)) {
    throw Failure{Status::storage_failure, "the journal of the design is not a file"};
  }
}

std::int64_t answer(Statement& query) {
  query.step();
  return query.integer(0);
}

}  // namespace

int Row::column_of(Item item) const { return column + 1 + count_of(items & (choice_of(item) - 1)); }

std::string Row::item(Item item) const {
  if (layout_of(item).type != id.type) throw Failure{Status::wrong_record_type};
  return with_text(layout_of(item), *query, column_of(item),
                   [item](std::string_view text) { return fit_to(item, text); });
}

Record Row::record() const {
  Record record(id.type);
  // The row has every item, one after another.
  int at = column + 1;
  for (const ItemLayout& layout : items_of(id.type)) {
    with_text(layout, *query, at++, [&](std::string_view text) { record.put(layout.item, text); });
  }
  return record;
}

RecordId Row::owner_in(Set set) const {
  const auto found = std::ranges::find(memberships, set, &Membership::set);
  return found == memberships.end() ? RecordId{} : found->owner;
}

Storage::Storage(std::string host_path)
    : path_(std::move(host_path)), connection_(path_, Connection::Mode::existing) {
  begin_reading();
  connection_.execute("PRAGMA cache_size = -24000");  // in kilobytes
  // Preparing a query proves that its tables and columns are there.
  for (const TypeLayout& layout : stored_types()) {
    Table& table = table_of(layout.type);
    table.by_id = connection_.prepare(select_record(layout.type));
    table.owner_columns = owner_columns(layout.type);
  }
  for (const SetLayout& set : all_sets()) {
    if (set.system_owned()) table_of(set.member).system_sets.push_back(set.set);
    if (set.many_to_many()) query({set.set, {set.owners.front().type, 0}}, Query::contains);
  }
  release();
}

void Storage::begin_reading() {
  if (connection_.in_transaction()) return;
  release();
  check_journal(path_);
  connection_.execute("BEGIN; PRAGMA schema_version");  // the second takes the lock
  reading_since_ = coarse_now();
  check_size();
}

void Storage::begin_change() {
  if (changing_) {
    ++inner_changes_;
    return;
  }
  release();
  check_journal(path_);
  // A change that began as a reader would be refused at once, without a wait, if another program
  // were waiting to commit meanwhile.
  connection_.execute("BEGIN IMMEDIATE");
  changing_ = true;
  check_size();
}

void Storage::commit() {
  if (!changing_) return;
  if (inner_changes_ > 0) {
    --inner_changes_;
    return;
  }
  connection_.commit();
  release();
}

/// SQLite fills up a last page that is cut short, and reads on.
void Storage::check_size() {
  const auto page_size = static_cast<std::uintmax_t>(connection_.number("PRAGMA page_size"));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (error || size == 0 || size % page_size != 0) throw Failure{Status::no_database};
}

template <typename Step>
void Storage::change(Step step) {
  const bool alone = !changing_;
  if (alone) begin_change();
  // What was read before may read otherwise after the step.
  connection_.reset_statements();
  forget();
  step();
  if (alone) commit();
}

void Storage::release_if_reading_since(std::chrono::milliseconds bound) {
  calls_before_clock_ = calls_per_clock_reading;
  if (!changing_ && connection_.in_transaction() && coarse_now() - reading_since_ > bound) {
    release();
  }
}

void Storage::release() {
  connection_.end_transaction();
  changing_ = false;
  inner_changes_ = 0;
  forget();
}

void Storage::forget() {
  cursors_.fill({});
  for (Table& table : tables_) {
    table.latest.id = {};
    table.carried = nullptr;
  }
}

const Row& Storage::read(RecordId id) {
  Table& table = table_of(id.type);
  if (!table.by_id) throw Failure{Status::wrong_record_type};
  if (table.latest.id == id) return table.latest;
  if (const Row* const row = carried(id)) return *row;
  return whole(id);
}

std::string Storage::item(RecordId id, Item item) {
  const Row& row = read(id);
  if (layout_of(item).type != id.type) throw Failure{Status::wrong_record_type};
  if (row.wanted != nullptr) *row.wanted |= choice_of(item);
  if (row.has(choice_of(item))) return row.item(item);
  return whole(id).item(item);
}

Record Storage::record(RecordId id) {
  const Row& row = read(id);
  if (row.wanted != nullptr) *row.wanted |= all_items(id.type);
  if (row.has(all_items(id.type))) return row.record();
  return whole(id).record();
}

const Row& Storage::whole(RecordId id) {
  Table& table = table_of(id.type);
  begin_reading();
  const Row* const row = next_row(id.type, table.by_id->reset().bind(1, id.row));
  if (row == nullptr) throw Failure{Status::record_missing};
  return *row;
}

const Row* Storage::nth(Occurrence in, std::int64_t index) {
  if (index < 0) return nullptr;
  MemberQuery& walk = query(in, Query::from_index);
  walk.statement.bind(2, index);
  return start(in, walk);
}

const Row* Storage::after(Occurrence in, RecordId member) {
  const Cursor& cursor = cursor_of(in.set);
  if (cursor.owner == in.owner && cursor.member == member) return advance(in.set);
  // Behind a member that has gone there is nothing, which must not pass for the end of the set.
  if (!contains(in, member)) throw Failure{Status::record_missing};
  MemberQuery& walk = query(in, Query::after);
  walk.statement.bind(2, member.row);
  return start(in, walk);
}

const Row* Storage::last(Occurrence in) { return start(in, query(in, Query::last)); }

const Row* Storage::keyed(Occurrence in, std::string_view key) {
  const SetLayout& set = layout_of(in.set);
  if (!set.key) throw Failure{Status::wrong_record_type};
  Statement& search = query(in, Query::keyed).statement.bind(2, stored_form(*set.key, key));
  if (const Row* const row = next_row(set.member, search)) {
    // The column takes "007" for the number 7, but keys are compared as texts.
    return row->item(*set.key) == fit_to(*set.key, key) ? row : nullptr;
  }
  if (key.find('?') == std::string_view::npos) return nullptr;
  // A key is also found as it reads, with '?' for the characters that the code page lacks.
  const Row* row = nth(in, 0);
  while (row != nullptr && row->item(*set.key) != key) row = advance(in.set);
  return row;
}

std::int64_t Storage::count(Occurrence in) { return answer(query(in, Query::count).statement); }

std::int64_t Storage::preceding(Occurrence in, RecordId member) {
  return answer(query(in, Query::preceding).statement.bind(2, member.row));
}

bool Storage::contains(Occurrence in, RecordId member) {
  return answer(query(in, Query::contains).statement.bind(2, member.row)) != 0;
}

RecordId Storage::insert(const Record& record, const std::vector<Membership>& memberships) {
  std::int64_t row = 0;
  change([&] {
    Statement statement = connection_.prepare(insert_record(record.type()));
    int parameter = 0;
    for (const ItemLayout& layout : items_of(record.type())) {
      const std::string value = stored_form(layout.item, record[layout.item]);
      statement.bind(++parameter, value.empty() && layout.kind == ItemKind::integer ? "0" : value);
    }
    for (const OwnerColumn& column : table_of(record.type()).owner_columns) {
      ++parameter;
      const auto joined = std::ranges::find(memberships, column.set, &Membership::set);
      if (joined != memberships.end() && joined->owner.type == column.link.type) {
        statement.bind(parameter, joined->owner.row);
      }
    }
    statement.step();
    row = connection_.last_row();
  });
  return {record.type(), row};
}

void Storage::update(RecordId id, Item item, std::string_view value) {
  if (read(id).id.type != layout_of(item).type) throw Failure{Status::wrong_record_type};
  const std::string stored = stored_form(item, fit_to(item, value));
  change([&] { connection_.prepare(update_item(item)).bind(1, id.row).bind(2, stored).step(); });
}

void Storage::remove(RecordId id) {
  change([&] { connection_.prepare(delete_record(id.type)).bind(1, id.row).step(); });
}

void Storage::connect(Occurrence in, RecordId member) {
  change([&] {
    connection_.prepare(insert_connection(layout_of(in.set)))
        .bind(1, in.owner.row)
        .bind(2, member.row)
        .step();
  });
}

void Storage::disconnect(Occurrence in, RecordId member) {
  change([&] {
    connection_.prepare(delete_connection(layout_of(in.set)))
        .bind(1, in.owner.row)
        .bind(2, member.row)
        .step();
  });
}

/// The prepared query, ready to run for the owner.
Storage::MemberQuery& Storage::query(Occurrence in, Query question) {
  const SetLayout& set = layout_of(in.set);
  const auto link = set.link_to(in.owner.type);
  if (!link) throw Failure{Status::wrong_record_type};
  begin_reading();
  auto& prepared =
      queries_[static_cast<std::size_t>(in.set)][*link][static_cast<std::size_t>(question)];
  const OwnerLink& owner = set.owners[*link];
  if (!prepared) {
    prepared.emplace(connection_.prepare(select_members(set, owner, question)));
    if (walks(question)) {
      // The first run gives every item, and learns which are wanted.
      const std::size_t records = 1 + carried_owners(set, owner, question).size();
      prepared->chosen.assign(records, every_item);
      prepared->wanted.assign(records, 0);
      bring_along(*prepared, set, owner, question);
    }
  } else if (walks(question)) {
    for (Carried& carried : prepared->carried) carried.row.id = {};
    if (!prepared->learned) {
      // From the second on, a run gives what was wanted of the first, and what orders it.
      std::vector<ItemChoice> least(prepared->chosen.size(), 0);
      if (set.key) least.front() = choice_of(*set.key);
      prepare(*prepared, set, owner, question, std::move(least));
      prepared->learned = true;
    } else if (!std::ranges::equal(prepared->chosen, prepared->wanted,
                                   [](ItemChoice chosen, ItemChoice wanted) {
                                     return (chosen & wanted) == wanted;
                                   })) {
      prepare(*prepared, set, owner, question, prepared->chosen);
    }
  }
  prepared->statement.reset();
  if (!set.system_owned()) prepared->statement.bind(1, in.owner.row);
  return *prepared;
}

/// Prepares the walk anew, with the items that have been wanted of it besides those chosen.
void Storage::prepare(MemberQuery& walk, const SetLayout& set, const OwnerLink& owner,
                      Query question, std::vector<ItemChoice> chosen) {
  for (std::size_t record = 0; record < chosen.size(); ++record)
    chosen[record] |= walk.wanted[record];
  Statement statement = connection_.prepare(select_members(set, owner, question, chosen));
  walk.statement = std::move(statement);
  walk.chosen = std::move(chosen);
  bring_along(walk, set, owner, question);
}

/// Lays out the owners that each row of the walk brings along, as it chooses their items.
void Storage::bring_along(MemberQuery& walk, const SetLayout& set, const OwnerLink& owner,
                          Query question) {
  for (Table& table : tables_) table.carried = nullptr;
  walk.carried.clear();
  for (const CarriedOwner& carried : carried_owners(set, owner, question, walk.chosen)) {
    const std::size_t record = walk.carried.size() + 1;
    walk.carried.push_back({carried, {}, false, &walk.wanted[record]});
    walk.carried.back().row.items = walk.chosen[record];
  }
}

/// An owner that a running walk has brought along.
const Row* Storage::carried(RecordId id) {
  Carried*& found = table_of(id.type).carried;
  if (found == nullptr || found->row.id != id) {
    found = nullptr;
    for (const Cursor& cursor : cursors_) {
      if (cursor.query == nullptr || !cursor.member) continue;
      for (Carried& carried : cursor.query->carried) {
        if (carried.row.id == id) found = &carried;
      }
    }
    if (found == nullptr) return nullptr;
  }
  if (!found->taken) {
    Row& row = found->row;
    found->taken = take(row, id.type, *row.query, row.column, row.items);
    row.wanted = found->wanted;
  }
  return &found->row;
}

const Row* Storage::start(Occurrence in, MemberQuery& query) {
  cursor_of(in.set) = {&query, in.owner, {}};
  return advance(in.set);
}

const Row* Storage::advance(Set set) {
  Cursor& cursor = cursor_of(set);
  const Row* const row = next_row(layout_of(set).member, *cursor.query, {set, cursor.owner});
  cursor.member = row == nullptr ? RecordId{} : row->id;
  return row;
}

/// Every query for records moves here, so that a type's latest row is one that a query stands on.
const Row* Storage::next_row(RecordType type, Statement& query) {
  Row& row = table_of(type).latest;
  row.id = {};
  if (!query.step()) return nullptr;
  if (!take(row, type, query, id_column)) throw Failure{Status::record_missing};
  return &row;
}

/// The same for a walk, with the owners that it brings along.
const Row* Storage::next_row(RecordType type, MemberQuery& query, Occurrence in) {
  for (Carried& carried : query.carried) carried.row.id = {};
  Row& row = table_of(type).latest;
  row.id = {};
  if (!query.statement.step()) return nullptr;
  const bool learns = !query.chosen.empty();
  if (!take(row, type, query.statement, id_column, learns ? query.chosen.front() : every_item,
            in)) {
    throw Failure{Status::record_missing};
  }
  if (learns) row.wanted = &query.wanted.front();
  for (Carried& carried : query.carried) {
    const int column = carried.owner.column;
    const std::optional<std::int64_t> id = id_in(query.statement, column);
    if (!id) continue;
    carried.row.id = {carried.owner.type, *id};
    carried.row.query = &query.statement;
    carried.row.column = column;
    carried.taken = false;
  }
  return &row;
}

bool Storage::take(Row& row, RecordType type, const Statement& query, int column, ItemChoice items,
                   std::optional<Occurrence> walked) {
  const std::optional<std::int64_t> id = id_in(query, column);
  if (!id) return false;
  const Table& table = table_of(type);
  row.id = {type, *id};
  row.query = &query;
  row.column = column;
  row.items = items;
  row.wanted = nullptr;
  row.memberships.clear();
  for (const Set set : table.system_sets) row.memberships.push_back({set, the_system});
  int owner_column = column + 1 + count_of(items & all_items(type));
  bool walked_set_taken = false;
  for (const auto& [set, link] : table.owner_columns) {
    if (walked && set == walked->set) {
      if (!std::exchange(walked_set_taken, true)) row.memberships.push_back({set, walked->owner});
      continue;
    }
    if (const std::optional<std::int64_t> owner = id_in(query, owner_column)) {
      row.memberships.push_back({set, {link.type, *owner}});
    }
    ++owner_column;
  }
  return true;
}

Storage::Table& Storage::table_of(RecordType type) {
  return tables_.at(static_cast<std::size_t>(type));
}

Storage::Cursor& Storage::cursor_of(Set set) { return cursors_.at(static_cast<std::size_t>(set)); }

}  // namespace database
