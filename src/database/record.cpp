/*
 * Keeps a record's items as fitted text in one vector; reads and writes both find their slot
 * through `place`, which rejects items of another type.
 */
#include "database/record.h"

#include <stdexcept>

#include "database/internal/layout.h"
#include "host/strings.h"

namespace database {

std::string fit_to(Item item, std::string_view value) {
  const ItemLayout& layout = layout_of(item);
  // The first characters are the ones kept: a reference "1234567" becomes "12345", while "42" is
  // padded to five.
  const std::string_view cut = value.substr(0, layout.width);
  const bool fills_width = layout.kind == ItemKind::character || layout.kind == ItemKind::reference;
  return fills_width ? host::pad_left(cut, layout.width) : std::string(cut);
}

Record::Record(RecordType type) : type_(type), values_(items_of(type).size()) {}

int Record::number(Item item) const { return host::leading_number((*this)[item]); }

void Record::put(Item item, std::string_view value) { values_[place(item)] = fit_to(item, value); }

std::size_t Record::place(Item item) const {
  if (layout_of(item).type != type_) throw std::logic_error("an item of another record type");
  return place_of(item);
}

}  // namespace database
