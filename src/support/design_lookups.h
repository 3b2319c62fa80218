#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/cox000_database.h"
#include "support/field_form.h"
#include "support/gi000_picks.h"

/// Finding the design objects that a user types into a form or picks from a list. What is found is
/// saved in a slot. A group is an LDS diagram or a DFD set, and a name is only ever looked for in
/// the group whose slot is given, whatever was found before.
namespace support {

namespace message {
inline constexpr int unknown_relationship = 39;
inline constexpr int relationship_elsewhere = 41;
inline constexpr int unknown_data_store = 42;
inline constexpr int invalid_choice = 46;
inline constexpr int unknown_lds = 48;
inline constexpr int unknown_dfd_set = 63;
inline constexpr int unknown_entity = 78;
inline constexpr int entity_elsewhere = 80;
inline constexpr int unknown_dataflow = 157;
inline constexpr int dataflow_elsewhere = 158;
}  // namespace message

struct Lookup {
  Refusal refusal{};
  /// The name of what was found, also when its reference was given.
  std::string name{};
};

/// The check of a one-letter field; a blank is no answer.
Refusal RP_CHECKCHAR(char answer, std::string_view choices);

struct GroupKind {
  database::Set set;
  int unknown;
};
inline constexpr GroupKind lds_diagrams{database::Set::LDSDIAGS, message::unknown_lds};
inline constexpr GroupKind dfd_sets{database::Set::DFDSETS, message::unknown_dfd_set};

struct GroupSteps {
  Step find{}, save{};
};

Refusal find_group(Design& design, const GroupKind& kind, std::string_view name,
                   database::Slot group, const GroupSteps& steps = {});

/// Makes the saved group the set's current owner, as a pick list over that set needs it.
void enter_group(Design& design, database::Set set, database::Slot group, Step step = {});

/// Objects with a name in their group and a reference number in the whole design.
struct MemberKind {
  database::Set names;
  database::Set references;
  database::Item name;
  int unknown;
  int elsewhere;
};
inline constexpr MemberKind entities{database::Set::ENTITIES, database::Set::ENTREFS,
                                     database::Item::ENNAME, message::unknown_entity,
                                     message::entity_elsewhere};
inline constexpr MemberKind relationships{database::Set::RELNAMES, database::Set::RELREFS,
                                          database::Item::RENAME, message::unknown_relationship,
                                          message::relationship_elsewhere};
inline constexpr MemberKind dataflows{database::Set::FLOWS, database::Set::FLOWREFS,
                                      database::Item::IONAME, message::unknown_dataflow,
                                      message::dataflow_elsewhere};

struct MemberSteps {
  Step by_reference{}, owner{}, compare{}, enter{}, by_name{}, save{};
};

/// The text is a reference number or a name. Afterwards the group owns `kind.names`.
Lookup find_member(Design& design, const MemberKind& kind, std::string_view text,
                   database::Slot group, database::Slot member, const MemberSteps& steps = {});

struct StoreSteps {
  Step enter_references{}, enter_names{}, by_reference{}, by_name{}, read_name{}, save{};
};

/// Finds data stores. Their references are free text, so one store's name may be another's
/// reference; a text is taken for a reference first, unless it is known to be a name.
class StoreFinder {
 public:
  StoreFinder(Design& design, database::Slot dfd_set, database::Slot store, StoreSteps steps)
      : design_(design), dfd_set_(dfd_set), store_(store), steps_(steps) {}

  /// Until another text is looked for, the name that it gives stands for the store that it found.
  Lookup find(std::string_view text);

  /// For a name from a pick list or a stored default. An empty one starts afresh.
  void take_as_name(std::string_view name) { known_ = {std::string(name)}; }

 private:
  struct Known {
    std::string name{};
    /// Empty unless the store was found by it.
    std::string reference{};
  };

  bool find_known();
  bool find_reference(std::string_view reference);
  bool find_name(std::string_view name);
  std::string current_name();

  Design& design_;
  database::Slot dfd_set_;
  database::Slot store_;
  StoreSteps steps_;
  Known known_;
};

/// What a pick list shows: the members of a set under its current owner.
struct SetList {
  std::string_view set;
  std::vector<PickColumn> columns;
};

SetList lds_diagram_list();
SetList dfd_set_list();
SetList data_store_list();

/// Shows the list until the user has chosen; none after Esc.
std::optional<std::string> pick_from(Picks& picks, Frame window, const SetList& list);

}  // namespace support
