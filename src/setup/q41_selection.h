#pragma once

#include <string>

#include "support/design_lookups.h"

namespace setup {

/// The values of q41's form, and the design objects that they name. A check that accepts a value
/// keeps its object for the checks after it and for the connection, so the entity is checked after
/// its LDS diagram and the data store after its DFD set.
class Selection {
 public:
  /// Starts from those stored defaults that still name something.
  explicit Selection(support::Design& design);

  std::string lds;
  /// A name or a reference number.
  std::string entity;
  std::string dfd_set;
  /// A name or a reference.
  std::string store;

  support::Refusal DF_CHECKLDS();
  support::Refusal DF_CHECKENTITY();
  support::Refusal DF_CHECKDFD();
  /// Replaces a reference by the store's name.
  support::Refusal DF_CHECKSTORE();

  /// Sets the store to a text that is a name, even if it is also another store's reference.
  void name_store(const std::string& name);

  // The rest needs all four values accepted.

  /// Replaces an entity's reference by its name first.
  void store_defaults();
  /// False when the entity belongs to the data store already.
  [[nodiscard]] bool connect();
  /// False when the entity does not belong to the data store.
  [[nodiscard]] bool disconnect();

 private:
  void make_pair_current();

  support::Design& design_;
  support::StoreFinder stores_;
};

}  // namespace setup
