#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/internal/layout.h"

/// The SQL text, made from the schema's tables alone: every value is bound.
namespace database {

/// A column of a record's table that names its owner in a set.
struct OwnerColumn {
  Set set;
  OwnerLink link;
};
std::vector<OwnerColumn> owner_columns(RecordType type);

/// Which items of a record a query gives, one bit for each by its place among the record's items.
using ItemChoice = std::uint64_t;
inline constexpr ItemChoice every_item = ~ItemChoice{0};
ItemChoice choice_of(Item item);
/// Every item that the record type has.
ItemChoice all_items(RecordType type);

/// A query that finds records gives the row id, the items and then the owner columns.
/// This one finds the record ?1, with every item.
std::string select_record(RecordType type);

/// Questions about the members under the owner ?1, which a system-owned set leaves unused.
enum class Query {
  from_index,  ///< the members in order, without the first ?2
  after,       ///< the members in order, behind the member ?2
  last,
  keyed,      ///< the member whose key is ?2
  count,      ///< how many there are
  preceding,  ///< how many come before the member ?2
  contains,   ///< 1 when ?2 is a member, else 0
};
inline constexpr std::size_t query_count = static_cast<std::size_t>(Query::contains) + 1;
/// True for the questions that walk, from an index, behind a member or from the end.
bool walks(Query query);
/// `items` chooses the member's items and then those of each owner that it brings along; a
/// record without a choice there gets every item. A walk leaves out the member's columns that name
/// its owner in the set that it goes through, which is the walk's owner.
std::string select_members(const SetLayout& set, const OwnerLink& owner, Query query,
                           std::span<const ItemChoice> items = {});

/// A record that each row of a walk through a set brings along: an owner of the member in another
/// set, or an owner of such an owner. A walk that turns to the member's owners finds them there,
/// without a query of their own. Its columns are those of a query that finds it, from `column` on;
/// the row id there is null where the member has no such owner.
struct CarriedOwner {
  RecordType type;
  int column;
};
/// What each row of the query brings along, in the order of its columns. Only the questions that
/// walk bring anything.
std::vector<CarriedOwner> carried_owners(const SetLayout& set, const OwnerLink& owner, Query query,
                                         std::span<const ItemChoice> items = {});

/// Takes the items and then the owner columns.
std::string insert_record(RecordType type);
/// Sets the item of the record ?1 to ?2.
std::string update_item(Item item);
std::string delete_record(RecordType type);

/// For the owner ?1 and the member ?2 of a many-to-many set.
std::string insert_connection(const SetLayout& set);
std::string delete_connection(const SetLayout& set);

}  // namespace database
