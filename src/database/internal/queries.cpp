#include "database/internal/queries.h"

#include <initializer_list>
#include <string_view>

namespace database {
namespace {

std::string sql(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

std::vector<std::string_view> columns_of(RecordType type) {
  std::vector<std::string_view> columns;
  for (const ItemLayout& item : items_of(type)) columns.push_back(item.column);
  for (const OwnerColumn& owner : owner_columns(type)) columns.push_back(owner.link.column);
  return columns;
}

/// The record's table goes by the name r.
std::string select_all_of(RecordType type) {
  std::string text = "SELECT r.rowid";
  for (const std::string_view column : columns_of(type)) text += sql({", r.", column});
  return text;
}

/// The FROM and WHERE clauses that give the members under one owner.
std::string members(const SetLayout& set, const OwnerLink& owner) {
  const std::string_view table = layout_of(set.member).table;
  if (set.system_owned()) return sql({" FROM ", table, " r WHERE 1"});
  if (!set.many_to_many()) return sql({" FROM ", table, " r WHERE r.", owner.column, " = ?1"});
  // The outer join lets a connection to a lost record show, where it would be passed over.
  return sql({" FROM ", set.junction_table, " j LEFT JOIN ", table, " r ON r.rowid = j.",
              set.junction_member, " WHERE j.", owner.column, " = ?1"});
}

std::string order(const SetLayout& set) {
  if (set.key) return sql({"r.", layout_of(*set.key).column});
  return set.many_to_many() ? "j.rowid" : "r.rowid";
}

/// The place of the member ?2 in that order.
std::string place_of_member(const SetLayout& set, const OwnerLink& owner) {
  return sql({"(SELECT ", order(set), members(set, owner), " AND r.rowid = ?2)"});
}

}  // namespace

std::vector<OwnerColumn> owner_columns(RecordType type) {
  std::vector<OwnerColumn> columns;
  for (const SetLayout& set : all_sets()) {
    if (set.member != type || set.system_owned() || set.many_to_many()) continue;
    for (const OwnerLink& link : set.links()) columns.push_back({set.set, link});
  }
  return columns;
}

std::string select_record(RecordType type) {
  return sql({select_all_of(type), " FROM ", layout_of(type).table, " r WHERE r.rowid = ?1"});
}

std::string select_members(const SetLayout& set, const OwnerLink& owner, Query query) {
  const std::string records = select_all_of(set.member) + members(set, owner);
  std::string number = "SELECT count(*)" + members(set, owner);
  const std::string by = order(set);
  switch (query) {
    case Query::from_index:
      return sql({records, " ORDER BY ", by, " LIMIT -1 OFFSET ?2"});
    case Query::after:
      return sql({records, " AND ", by, " > ", place_of_member(set, owner), " ORDER BY ", by});
    case Query::last:
      return sql({records, " ORDER BY ", by, " DESC LIMIT 1"});
    case Query::keyed:
      return sql({records, " AND ", by, " = ?2"});
    case Query::preceding:
      return sql({number, " AND ", by, " < ", place_of_member(set, owner)});
    case Query::contains:
      return number + " AND r.rowid = ?2";
    case Query::count:
      break;
  }
  return number;
}

std::string insert_record(RecordType type) {
  std::string columns;
  std::string parameters;
  for (const std::string_view column : columns_of(type)) {
    const std::string_view comma = columns.empty() ? "" : ", ";
    columns += sql({comma, column});
    parameters += sql({comma, "?"});
  }
  return sql({"INSERT INTO ", layout_of(type).table, " (", columns, ") VALUES (", parameters, ")"});
}

std::string update_item(Item item) {
  const ItemLayout& layout = layout_of(item);
  return sql(
      {"UPDATE ", layout_of(layout.type).table, " SET ", layout.column, " = ?2 WHERE rowid = ?1"});
}

std::string delete_record(RecordType type) {
  return sql({"DELETE FROM ", layout_of(type).table, " WHERE rowid = ?1"});
}

std::string insert_connection(const SetLayout& set) {
  return sql({"INSERT INTO ", set.junction_table, " (", set.owners.front().column, ", ",
              set.junction_member, ") VALUES (?1, ?2)"});
}

std::string delete_connection(const SetLayout& set) {
  return sql({"DELETE FROM ", set.junction_table, " WHERE ", set.owners.front().column,
              " = ?1 AND ", set.junction_member, " = ?2"});
}

}  // namespace database
