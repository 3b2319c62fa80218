#include "database/internal/queries.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace database {
namespace {

std::string sql(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

/// The columns of a record's table that a query for it gives, after the row id.
/// Those of a set that the query knows the owner of are left out.
std::vector<std::string_view> columns_of(RecordType type, ItemChoice items = every_item,
                                         std::optional<Set> known = std::nullopt) {
  std::vector<std::string_view> columns;
  for (const ItemLayout& item : items_of(type)) {
    if ((items & choice_of(item.item)) != 0) columns.push_back(item.column);
  }
  for (const OwnerColumn& owner : owner_columns(type)) {
    if (owner.set != known) columns.push_back(owner.link.column);
  }
  return columns;
}

/// The row id and the columns of the record that goes by the name `alias`.
std::string all_of(RecordType type, std::string_view alias, ItemChoice items = every_item,
                   std::optional<Set> known = std::nullopt) {
  std::string text = sql({alias, ".rowid"});
  for (const std::string_view column : columns_of(type, items, known)) {
    text += sql({", ", alias, ".", column});
  }
  return text;
}

/// The member's table goes by the name r.
std::string select_all_of(RecordType type, ItemChoice items = every_item,
                          std::optional<Set> known = std::nullopt) {
  return "SELECT " + all_of(type, "r", items, known);
}

/// A walk knows the owner of its members in the set that it goes through.
std::optional<Set> known_owner(const SetLayout& set, Query query) {
  return walks(query) ? std::optional(set.set) : std::nullopt;
}

ItemChoice chosen(std::span<const ItemChoice> items, std::size_t record) {
  return record < items.size() ? items[record] : every_item;
}

/// An owner that is joined to a walk: its type, and the column that names it in the record
/// joined before it (`through`, none for the member).
struct Join {
  RecordType type;
  std::optional<std::size_t> through;
  std::string_view column;
};

bool has_type(std::span<const Join> joins, RecordType type) {
  return std::ranges::find(joins, type, &Join::type) != joins.end();
}

/// The member's owners in the other sets, then their owners. The walk knows the owner of the set
/// that it goes through. An owner of a type that also owns the walk's owner, an owner of an owner
/// whose type is joined already, or one of the walk's owner's type, would mostly be a record that
/// the walk came from.
std::vector<Join> joins_of(const SetLayout& set, const OwnerLink& owner, Query query) {
  std::vector<Join> joins;
  if (!walks(query)) return joins;
  const std::vector<OwnerColumn> owners_of_owner = owner_columns(owner.type);
  for (const OwnerColumn& column : owner_columns(set.member)) {
    const RecordType type = column.link.type;
    const bool owns_owner = std::ranges::any_of(
        owners_of_owner, [&](const OwnerColumn& above) { return above.link.type == type; });
    if (column.set != set.set && !owns_owner)
      joins.push_back({type, std::nullopt, column.link.column});
  }
  const std::size_t owners = joins.size();
  for (std::size_t through = 0; through < owners; ++through) {
    for (const OwnerColumn& column : owner_columns(joins[through].type)) {
      const RecordType type = column.link.type;
      if (type == owner.type || has_type(std::span(joins).first(owners), type)) continue;
      joins.push_back({type, through, column.link.column});
    }
  }
  return joins;
}

std::string alias_of(std::optional<std::size_t> join) {
  return join ? "o" + std::to_string(*join + 1) : "r";
}

/// The FROM and WHERE clauses that give the members under one owner, with the joins between them.
std::string members(const SetLayout& set, const OwnerLink& owner,
                    std::span<const Join> joins = {}) {
  const std::string_view table = layout_of(set.member).table;
  std::string joined;
  for (std::size_t at = 0; at < joins.size(); ++at) {
    const Join& join = joins[at];
    const std::string alias = alias_of(at);
    joined += sql({" LEFT JOIN ", layout_of(join.type).table, " ", alias, " ON ", alias,
                   ".rowid = ", alias_of(join.through), ".", join.column});
  }
  if (set.system_owned()) return sql({" FROM ", table, " r", joined, " WHERE 1"});
  if (!set.many_to_many()) {
    return sql({" FROM ", table, " r", joined, " WHERE r.", owner.column, " = ?1"});
  }
  // The outer join lets a connection to a lost record show, where it would be passed over.
  return sql({" FROM ", set.junction_table, " j LEFT JOIN ", table, " r ON r.rowid = j.",
              set.junction_member, joined, " WHERE j.", owner.column, " = ?1"});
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

ItemChoice choice_of(Item item) { return ItemChoice{1} << place_of(item); }

ItemChoice all_items(RecordType type) {
  const std::size_t count = items_of(type).size();
  return count >= 64 ? every_item : (ItemChoice{1} << count) - 1;
}

bool walks(Query query) {
  return query == Query::from_index || query == Query::after || query == Query::last;
}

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

std::vector<CarriedOwner> carried_owners(const SetLayout& set, const OwnerLink& owner, Query query,
                                         std::span<const ItemChoice> items) {
  std::vector<CarriedOwner> carried;
  auto column = static_cast<int>(
      1 + columns_of(set.member, chosen(items, 0), known_owner(set, query)).size());
  const std::vector<Join> joins = joins_of(set, owner, query);
  for (std::size_t at = 0; at < joins.size(); ++at) {
    carried.push_back({joins[at].type, column});
    column += static_cast<int>(1 + columns_of(joins[at].type, chosen(items, at + 1)).size());
  }
  return carried;
}

std::string select_members(const SetLayout& set, const OwnerLink& owner, Query query,
                           std::span<const ItemChoice> items) {
  const std::vector<Join> joins = joins_of(set, owner, query);
  std::string records = select_all_of(set.member, chosen(items, 0), known_owner(set, query));
  for (std::size_t at = 0; at < joins.size(); ++at) {
    records += ", " + all_of(joins[at].type, alias_of(at), chosen(items, at + 1));
  }
  records += members(set, owner, joins);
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
