#include "database/internal/storage.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "host/code_page.h"
#include "host/strings.h"

namespace database {
namespace {

constexpr int id_column = 0;
constexpr int first_item_column = 1;

/// A value as its column takes it. The column's affinity makes a number of digits.
std::string stored_form(Item item, std::string_view value) {
  const bool is_text = layout_of(item).kind == ItemKind::text;
  return host::to_utf8(is_text ? value : host::trim(value));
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

std::string Row::item(Item item) const {
  if (layout_of(item).type != id.type) throw Failure{Status::wrong_record_type};
  return fit_to(item,
                host::from_utf8(query->text(first_item_column + static_cast<int>(place_of(item)))));
}

Record Row::record() const {
  Record record(id.type);
  int column = first_item_column;
  for (const ItemLayout& layout : items_of(id.type)) {
    record.put(layout.item, host::from_utf8(query->text(column++)));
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
  reading_since_ = std::chrono::steady_clock::now();
  check_size();
}

void Storage::begin_change() {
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

void Storage::release_after(std::chrono::milliseconds bound) {
  if (!changing_ && connection_.in_transaction() &&
      std::chrono::steady_clock::now() - reading_since_ > bound) {
    release();
  }
}

void Storage::release() {
  connection_.end_transaction();
  changing_ = false;
  forget();
}

void Storage::forget() {
  cursors_.fill({});
  for (Table& table : tables_) table.latest.id = {};
}

const Row& Storage::read(RecordId id) {
  Table& table = table_of(id.type);
  if (!table.by_id) throw Failure{Status::wrong_record_type};
  if (table.latest.id == id) return table.latest;
  begin_reading();
  const Row* const row = next_row(id.type, table.by_id->reset().bind(1, id.row));
  if (row == nullptr) throw Failure{Status::record_missing};
  return *row;
}

const Row* Storage::nth(Occurrence in, std::int64_t index) {
  if (index < 0) return nullptr;
  return start(in, query(in, Query::from_index).bind(2, index));
}

const Row* Storage::after(Occurrence in, RecordId member) {
  const Cursor& cursor = cursor_of(in.set);
  if (cursor.owner == in.owner && cursor.member == member) return advance(in.set);
  // Behind a member that has gone there is nothing, which must not pass for the end of the set.
  if (!contains(in, member)) throw Failure{Status::record_missing};
  return start(in, query(in, Query::after).bind(2, member.row));
}

const Row* Storage::last(Occurrence in) { return start(in, query(in, Query::last)); }

const Row* Storage::keyed(Occurrence in, std::string_view key) {
  const SetLayout& set = layout_of(in.set);
  if (!set.key) throw Failure{Status::wrong_record_type};
  Statement& search = query(in, Query::keyed).bind(2, stored_form(*set.key, key));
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

std::int64_t Storage::count(Occurrence in) { return answer(query(in, Query::count)); }

std::int64_t Storage::preceding(Occurrence in, RecordId member) {
  return answer(query(in, Query::preceding).bind(2, member.row));
}

bool Storage::contains(Occurrence in, RecordId member) {
  return answer(query(in, Query::contains).bind(2, member.row)) != 0;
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
Statement& Storage::query(Occurrence in, Query question) {
  const SetLayout& set = layout_of(in.set);
  const auto link = set.link_to(in.owner.type);
  if (!link) throw Failure{Status::wrong_record_type};
  begin_reading();
  auto& prepared =
      queries_[static_cast<std::size_t>(in.set)][*link][static_cast<std::size_t>(question)];
  if (!prepared) prepared = connection_.prepare(select_members(set, set.owners[*link], question));
  prepared->reset();
  return set.system_owned() ? *prepared : prepared->bind(1, in.owner.row);
}

const Row* Storage::start(Occurrence in, Statement& query) {
  cursor_of(in.set) = {&query, in.owner, {}};
  return advance(in.set);
}

const Row* Storage::advance(Set set) {
  Cursor& cursor = cursor_of(set);
  const Row* const row = next_row(layout_of(set).member, *cursor.query);
  cursor.member = row == nullptr ? RecordId{} : row->id;
  return row;
}

/// Every query for records moves here, so that a type's latest row is one that a query stands on.
const Row* Storage::next_row(RecordType type, Statement& query) {
  Table& table = table_of(type);
  Row& row = table.latest;
  row.id = {};
  if (!query.step()) return nullptr;
  if (query.is_null(id_column)) throw Failure{Status::record_missing};
  row.id = {type, query.integer(id_column)};
  row.query = &query;
  row.memberships.clear();
  for (const Set set : table.system_sets) row.memberships.push_back({set, the_system});
  int column = first_item_column + static_cast<int>(items_of(type).size());
  for (const auto& [set, link] : table.owner_columns) {
    if (!query.is_null(column)) {
      row.memberships.push_back({set, {link.type, query.integer(column)}});
    }
    ++column;
  }
  return &row;
}

Storage::Table& Storage::table_of(RecordType type) {
  return tables_.at(static_cast<std::size_t>(type));
}

Storage::Cursor& Storage::cursor_of(Set set) { return cursors_.at(static_cast<std::size_t>(set)); }

}  // namespace database
