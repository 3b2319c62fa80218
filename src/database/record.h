#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/schema.h"

namespace database {

/// All items of one record. Every item is text in code page 437, no wider than the schema says: a
/// reference number is right-aligned in five characters, a one-character item is never empty and
/// an integer is its decimal digits. Naming an item of another record type throws `logic_error`.
class Record {
 public:
  explicit Record(RecordType type = RecordType::none);

  RecordType type() const { return type_; }

  const std::string& operator[](Item item) const { return values_[place(item)]; }
  int number(Item item) const;

  /// Cuts and aligns the value as the item is read.
  void put(Item item, std::string_view value);

 private:
  std::size_t place(Item item) const;

  RecordType type_;
  std::vector<std::string> values_;
};

/// The value as a record holds it in the item.
std::string fit_to(Item item, std::string_view value);

}  // namespace database
