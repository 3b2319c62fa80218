#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "database/schema.h"

/// Where the record types, sets and items lie in the tables.
namespace database {

inline constexpr std::size_t type_count = static_cast<std::size_t>(RecordType::EXSOURCE) + 1;
inline constexpr std::size_t set_count = static_cast<std::size_t>(Set::DFDNPR) + 1;

/// A record's identity. All zeros is no record.
struct RecordId {
  RecordType type = RecordType::none;
  std::int64_t row = 0;

  explicit operator bool() const { return type != RecordType::none; }
  bool operator==(const RecordId&) const = default;
};
inline constexpr RecordId the_system{RecordType::system, 0};

struct TypeLayout {
  RecordType type;
  std::string_view name;
  std::string_view table;
};

enum class ItemKind { text, character, reference, integer };

struct ItemLayout {
  Item item;
  std::string_view name;
  RecordType type;
  std::string_view column;
  /// The most characters that a program gets.
  std::size_t width;
  ItemKind kind = ItemKind::text;
};

/// A type of owner, and the column that holds its id.
struct OwnerLink {
  RecordType type = RecordType::none;
  std::string_view column{};
};

struct SetLayout {
  static constexpr std::size_t most_owner_types = 3;

  Set set;
  std::string_view name;
  RecordType member;
  std::array<OwnerLink, most_owner_types> owners;
  std::optional<Item> key{};
  /// A many-to-many set has a table of its own, with the owner's column and this one.
  std::string_view junction_table{};
  std::string_view junction_member{};

  bool many_to_many() const { return !junction_table.empty(); }
  bool system_owned() const { return owners.front().type == RecordType::system; }
  std::span<const OwnerLink> links() const;
  std::optional<std::size_t> link_to(RecordType owner) const;
};

/// The types that have a table.
std::span<const TypeLayout> stored_types();
std::span<const SetLayout> all_sets();

const TypeLayout& layout_of(RecordType type);
const SetLayout& layout_of(Set set);
const ItemLayout& layout_of(Item item);
std::span<const ItemLayout> items_of(RecordType type);

/// The item's place among those of its record type.
std::size_t place_of(Item item);

}  // namespace database
