/*
 * Turns what a user typed or picked into a record of the design and saves that record in a slot. A
 * caller first saves a group with find_group, then looks for members in it with find_member or a
 * StoreFinder, which make the saved group the current owner before they search by name. Wrong
 * input comes back as a refusal, while steps that have to succeed once a record is found go
 * through require.
 */
#include "support/design_lookups.h"

#include "support/cox000_text.h"

namespace support {

using database::Set;
using database::Slot;

Refusal RP_CHECKCHAR(char answer, std::string_view choices) {
  // Tested before the search, so a blank counts as missing even if the choices contain one.
  if (answer == ' ') return message::field_required;
  if (choices.find(answer) == std::string_view::npos) return message::invalid_choice;
  return {};
}

Refusal find_group(Design& design, const GroupKind& kind, std::string_view name, Slot group,
                   const GroupSteps& steps) {
  if (name.empty()) return message::field_required;
  if (!design.found(design.DML_FIND_KEY(kind.set, name), steps.find)) return kind.unknown;
  design.require(design.DML_SAVE(group), steps.save);
  return {};
}

void enter_group(Design& design, Set set, Slot group, Step step) {
  design.found(design.DML_FIND_FIRST_OF_SAVED(set, group), step);
}

Lookup find_member(Design& design, const MemberKind& kind, std::string_view text, Slot group,
                   Slot member, const MemberSteps& steps) {
  if (text.empty()) return {message::field_required};
  enter_group(design, kind.names, group, steps.enter);
  // A text of one to five digits is looked for as a reference only; when that fails, it is not
  // tried as a name.
  if (const auto reference = CO_CHECKREF(text)) {
    if (!design.found(design.DML_FIND_KEY(kind.references, *reference), steps.by_reference)) {
      return {kind.unknown};
    }
    // The reference search covers the whole design, so the owner of the record found is fetched
    // and compared with the saved group.
    design.require(design.DML_FIND_OWNER_OF_MEMBER(kind.names, kind.references), steps.owner);
    if (!design.found(design.DML_COMPARE_SAVED(group), steps.compare)) {
      // Fetching the owner made another group current, so the saved one is entered again before
      // the refusal goes out.
      enter_group(design, kind.names, group, steps.enter);
      return {kind.elsewhere};
    }
  } else if (!design.found(design.DML_FIND_KEY(kind.names, text), steps.by_name)) {
    return {kind.unknown};
  }
  design.require(design.DML_SAVE_MEMBER(kind.names, member), steps.save);
  return {.name = design.value_of(design.DML_GET_MEMBER_ITEM(kind.name, kind.names), steps.save)};
}

Lookup StoreFinder::find(std::string_view text) {
  // Example: D1 finds a store by reference and returns its name, Orders. If the form then passes
  // Orders, known_ is kept and the same store is found again, even if Orders is also another
  // store's reference.
  if (text != known_.name) known_ = {};
  if (text.empty()) return {message::field_required};
  enter_group(design_, Set::DSTORES, dfd_set_, steps_.enter_references);
  enter_group(design_, Set::DASNAMES, dfd_set_, steps_.enter_names);
  if (!find_known()) {
    const bool by_reference = find_reference(text);
    if (!by_reference && !find_name(text)) return {message::unknown_data_store};
    known_ = {current_name(), std::string(by_reference ? text : "")};
  }
  design_.require(design_.DML_SAVE(store_), steps_.save);
  return {.name = known_.name};
}

bool StoreFinder::find_known() {
  if (known_.name.empty()) return false;
  // Two names can read alike, with '?' for the characters that the code page lacks.
  const bool same_store = !known_.reference.empty() && find_reference(known_.reference) &&
                          current_name() == known_.name;
  return same_store || find_name(known_.name);
}

bool StoreFinder::find_reference(std::string_view reference) {
  return design_.found(design_.DML_FIND_KEY(Set::DSTORES, reference), steps_.by_reference);
}

bool StoreFinder::find_name(std::string_view name) {
  return design_.found(design_.DML_FIND_KEY(Set::DASNAMES, name), steps_.by_name);
}

std::string StoreFinder::current_name() {
  return design_.item(database::Item::DASNAME, steps_.read_name);
}

SetList lds_diagram_list() { return {"LDSDIAGS", {{"LDNAME", 1, 1, 30, true}}}; }

SetList dfd_set_list() { return {"DFDSETS", {{"DFDNAME", 1, 1, 30, true}}}; }

SetList data_store_list() {
  return {"DASNAMES", {{"DASNAME", 1, 27, 30, true}, {"{Ref:", 1, 2, 4}, {"DATASREF", 1, 7, 18}}};
}

std::optional<std::string> pick_from(Picks& picks, Frame window, const SetList& list) {
  PickList request = picks.GI_NEW();
  request.GI_SETWINDOW(window);
  request.GI_SETSOURCE(PickKind::database_set, list.set);
  for (const PickColumn& column : list.columns) request.GI_ADDCOLUMN(column);
  const Picked picked = request.GI_PICK();
  // Closed before the result is examined, so a cancelled list is closed too.
  request.GI_CLOSE();
  if (!picked.result) return std::nullopt;
  return picked.result->text;
}

}  // namespace support
