/*
 * Describes the record types, items and sets in constant tables and answers every lookup from
 * them. An enumeration value is turned directly into a row number, while a name is searched for
 * row by row. That works only while the rows stand in the order of the enumerations, which the
 * static assertions check. The ranges of items per type and the place of each item within its type
 * are worked out from the same rows at compile time, so they cannot drift from the tables. The
 * references and spans over these tables stay valid for the whole run.
 */
#include "database/schema.h"

#include <algorithm>

#include "database/internal/layout.h"

namespace database {
namespace {

using enum RecordType;
using enum Set;
using enum Item;
using enum ItemKind;

// Rows follow `RecordType` from SYSPARAM on. The values `none` and `system` have no row, because
// no record of those types is stored.
constexpr auto types = std::to_array<TypeLayout>({
    {SYSPARAM, "SYSPARAM", "system_default"},
    {DfdSet, "DFDSET", "dfd_set"},
    {DATASTOR, "DATASTOR", "data_store"},
    {LdsDiagram, "LDSDIAG", "lds_diagram"},
    {Entity, "ENTITY", "entity"},
    {Relationship, "RELATION", "relationship"},
    {DataItem, "DATAITEM", "data_item"},
    {DataItemName, "ITEMNAME", "data_item_name"},
    {EntityItem, "ENTITEM", "entity_item"},
    {Description, "DESCRIP", "description"},
    {DataFlow, "DATAFLOW", "dataflow"},
    {FlowInstance, "FLOWINST", "flow_instance"},
    {DFDPROC, "DFDPROC", "process"},
    {ProcessName, "PROCNAME", "process_name"},
    {EXSOURCE, "EXSOURCE", "external_source"},
});

// Rows follow `Item`, with the items of a type side by side. A column name such as "name" occurs
// under several types, so it identifies an item only together with the type. The number is the
// width that `fit_to` cuts to: an ENNAME of 40 characters keeps its first 31.
constexpr auto items = std::to_array<ItemLayout>({
    {SYSKEY, "SYSKEY", SYSPARAM, "key", 5},
    {SYSVAL, "SYSVAL", SYSPARAM, "value", 65},
    {DFDNAME, "DFDNAME", DfdSet, "name", 31},
    {DATASREF, "DATASREF", DATASTOR, "ref", 19},
    {DASNAME, "DASNAME", DATASTOR, "name", 31},
    {DASTYPE, "DASTYPE", DATASTOR, "type", 1, character},
    {LDNAME, "LDNAME", LdsDiagram, "name", 31},
    {ENREF, "ENREF", Entity, "ref", 5, reference},
    {ENNAME, "ENNAME", Entity, "name", 31},
    {ENVOLPER, "ENVOLPER", Entity, "volume_period", 20},
    {ENRECS, "ENRECS", Entity, "records", 20},
    {ENINS, "ENINS", Entity, "insertions", 20},
    {ENAMEND, "ENAMEND", Entity, "amendments", 20},
    {ENDELETE, "ENDELETE", Entity, "deletions", 20},
    {REREF, "REREF", Relationship, "ref", 5, reference},
    {RENAME, "RENAME", Relationship, "name", 31},
    {REVOLMIN, "REVOLMIN", Relationship, "volume_min", 9},
    {REVOLMAX, "REVOLMAX", Relationship, "volume_max", 9},
    {REVOLAVG, "REVOLAVG", Relationship, "volume_average", 9},
    {REVOLCOM, "REVOLCOM", Relationship, "volume_comment", 65},
    {REROLE, "REROLE", Relationship, "role", 17},
    {REOPTION, "REOPTION", Relationship, "optional", 1, character},
    {REONEONE, "REONEONE", Relationship, "one_to_one", 1, character},
    {REMASGRP, "REMASGRP", Relationship, "master_group", 2, integer},
    {REDETGRP, "REDETGRP", Relationship, "detail_group", 2, integer},
    {DIREF, "DIREF", DataItem, "ref", 5, reference},
    {DILENGTH, "DILENGTH", DataItem, "length", 6, integer},
    {DIFORMAT, "DIFORMAT", DataItem, "format", 33},
    {DIPICT, "DIPICT", DataItem, "picture", 17},
    {DIVALMIN, "DIVALMIN", DataItem, "valid_min", 17},
    {DIVALMAX, "DIVALMAX", DataItem, "valid_max", 17},
    {DIJUST, "DIJUST", DataItem, "justified", 1, character},
    {DIROUND, "DIROUND", DataItem, "rounded", 1, character},
    {DIPACKED, "DIPACKED", DataItem, "packed", 1, character},
    {DISIGNED, "DISIGNED", DataItem, "signed", 1, character},
    {DSNAME, "DSNAME", DataItemName, "name", 31},
    {EIUSAGE, "EIUSAGE", EntityItem, "usage", 65},
    {EIQUAL, "EIQUAL", EntityItem, "qualifier", 27},
    {EIKEY, "EIKEY", EntityItem, "key_flag", 1, character},
    {EICODE, "EICODE", EntityItem, "code", 1, character},
    {EIOPTION, "EIOPTION", EntityItem, "optional_flag", 1, character},
    {DESCTEXT, "DESCTEXT", Description, "text", 65},
    {IOREF, "IOREF", DataFlow, "ref", 5, reference},
    {IONAME, "IONAME", DataFlow, "name", 31},
    {IOTYPE, "IOTYPE", DataFlow, "type", 1, character},
    {DDPREF, "DDPREF", DFDPROC, "ref", 17},
    {DFDPNAME, "DFDPNAME", ProcessName, "name", 41},
    {EXNAME, "EXNAME", EXSOURCE, "name", 31},
});

using Owners = std::array<OwnerLink, SetLayout::most_owner_types>;

// Fills the first place only. The remaining places are value-initialised, and the zero of
// `RecordType` is `none`, which is where `links` stops.
constexpr Owners owned_by(RecordType type, std::string_view column) { return {{{type, column}}}; }
// The system counts as an owner type like any other, so these sets still have one link and
// `link_to(RecordType::system)` gives 0 for them.
constexpr Owners no_owner = owned_by(RecordType::system, "");
// A description line can hang on any of three record types, and each of them has a column of its
// own.
constexpr Owners described{
    {{Entity, "entity_id"}, {DataItem, "item_id"}, {Relationship, "relationship_id"}}};
// The position in this list is what `link_to` returns: 0 for a process, 1 for an external source
// and 2 for a data store. Reordering the entries changes those numbers.
constexpr Owners flow_sources{
    {{DFDPROC, "from_process_id"}, {EXSOURCE, "from_source_id"}, {DATASTOR, "from_store_id"}}};
constexpr Owners flow_targets{
    {{DFDPROC, "to_process_id"}, {EXSOURCE, "to_source_id"}, {DATASTOR, "to_store_id"}}};

// Rows follow `Set`. Two sets may share the member type and the owner column and differ only in
// the key, as DSTORES and DASNAMES do, so the same link puts a data store in both. A row that ends
// after the owners has no key. DSENXRF alone names a separate table, since an entity may be in
// many stores and one owner column could not hold them all.
constexpr auto sets = std::to_array<SetLayout>({
    {V0300, "V0300", SYSPARAM, no_owner, SYSKEY},
    {DFDSETS, "DFDSETS", DfdSet, no_owner, DFDNAME},
    {DSTORES, "DSTORES", DATASTOR, owned_by(DfdSet, "dfd_set_id"), DATASREF},
    {DASNAMES, "DASNAMES", DATASTOR, owned_by(DfdSet, "dfd_set_id"), DASNAME},
    {DSENXRF, "DSENXRF", Entity, owned_by(DATASTOR, "store_id"), {}, "store_entity", "entity_id"},
    {LDSDIAGS, "LDSDIAGS", LdsDiagram, no_owner, LDNAME},
    {ENTITIES, "ENTITIES", Entity, owned_by(LdsDiagram, "lds_id"), ENNAME},
    {ENTREFS, "ENTREFS", Entity, no_owner, ENREF},
    {RELNAMES, "RELNAMES", Relationship, owned_by(LdsDiagram, "lds_id"), RENAME},
    {RELREFS, "RELREFS", Relationship, no_owner, REREF},
    {RELFROM, "RELFROM", Relationship, owned_by(Entity, "master_id")},
    {RELTO, "RELTO", Relationship, owned_by(Entity, "detail_id")},
    {EDIORDER, "EDIORDER", EntityItem, owned_by(Entity, "entity_id")},
    {EDISYN, "EDISYN", EntityItem, owned_by(DataItemName, "name_id")},
    {DSLINKS, "DSLINKS", DataItemName, owned_by(DataItem, "item_id")},
    {DIREFS, "DIREFS", DataItem, no_owner, DIREF},
    {DSNAMES, "DSNAMES", DataItemName, no_owner, DSNAME},
    {DESCRIPS, "DESCRIPS", Description, described},
    {FLOWS, "FLOWS", DataFlow, owned_by(DfdSet, "dfd_set_id"), IONAME},
    {FLOWREFS, "FLOWREFS", DataFlow, no_owner, IOREF},
    {DFINSTS, "DFINSTS", FlowInstance, owned_by(DataFlow, "flow_id")},
    {FLOWON, "FLOWON", FlowInstance, owned_by(DFDPROC, "on_process_id")},
    {FLOWFROM, "FLOWFROM", FlowInstance, flow_sources},
    {FLOWTO, "FLOWTO", FlowInstance, flow_targets},
    {DFDNPR, "DFDNPR", DFDPROC, owned_by(ProcessName, "name_id")},
});

// Each table is indexed by its enumeration.
static_assert(types.size() + static_cast<std::size_t>(SYSPARAM) == type_count &&
              std::ranges::is_sorted(types, {}, &TypeLayout::type));
// `Set` starts at 0 with V0300, so the row number equals the value without an offset.
static_assert(sets.size() == set_count && std::ranges::is_sorted(sets, {}, &SetLayout::set));
// EXNAME is the last item, so its value plus one is the number of items; an item added after it
// has to take its place here. The second ordering, by type, is what the binary searches below and
// the places within a type depend on.
static_assert(items.size() == static_cast<std::size_t>(EXNAME) + 1 &&
              std::ranges::is_sorted(items, {}, &ItemLayout::item) &&
              std::ranges::is_sorted(items, {}, &ItemLayout::type));

// Cuts the item table into one span per type, indexed by the plain value of the type. DATASTOR,
// for example, gets rows 3 to 5. The spans of `none` and `system` are never assigned and stay
// empty, and FlowInstance gets an empty one because its two bounds meet.
constexpr auto items_by_type = [] {
  std::array<std::span<const ItemLayout>, type_count> spans;
  for (const TypeLayout& layout : types) {
    spans.at(static_cast<std::size_t>(layout.type)) = {
        std::ranges::lower_bound(items, layout.type, {}, &ItemLayout::type),
        std::ranges::upper_bound(items, layout.type, {}, &ItemLayout::type)};
  }
  return spans;
}();

}  // namespace

// The span ends before the first `none`, or at the end of the array when every place is taken. It
// points into this layout's own array and must not outlive it.
std::span<const OwnerLink> SetLayout::links() const {
  return {owners.begin(), std::ranges::find(owners, RecordType::none, &OwnerLink::type)};
}

// Gives the position among the used links: DATASTOR in FLOWFROM gives 2, and Entity in FLOWFROM
// gives nothing.
std::optional<std::size_t> SetLayout::link_to(RecordType owner) const {
  const auto possible = links();
  const auto found = std::ranges::find(possible, owner, &OwnerLink::type);
  if (found == possible.end()) return std::nullopt;
  return static_cast<std::size_t>(found - possible.begin());
}

std::span<const TypeLayout> stored_types() { return types; }
std::span<const SetLayout> all_sets() { return sets; }

// The table starts at SYSPARAM, so its value is taken off: Entity is 6 and finds row 4. For `none`
// and `system` the unsigned difference wraps to a huge number, and `at` throws `out_of_range`.
const TypeLayout& layout_of(RecordType type) {
  return types.at(static_cast<std::size_t>(type) - static_cast<std::size_t>(SYSPARAM));
}
const SetLayout& layout_of(Set set) { return sets.at(static_cast<std::size_t>(set)); }
const ItemLayout& layout_of(Item item) { return items.at(static_cast<std::size_t>(item)); }

// Takes `none` and `system` as well, unlike `layout_of`, and gives them an empty span. A default
// `Record` relies on this.
std::span<const ItemLayout> items_of(RecordType type) {
  return items_by_type.at(static_cast<std::size_t>(type));
}

// Gives the index of an item among the items of its own type, which `Record` uses as the index of
// the value. The whole table is computed at compile time, so a call is a single lookup.
std::size_t place_of(Item item) {
  static constexpr auto places = [] {
    std::array<std::size_t, items.size()> of_item{};
    for (std::size_t at = 0; at < items.size(); ++at) {
      // The items of a type are contiguous, so the distance from the first of them is the place:
      // DASTYPE is row 5, its type starts at row 3, and its place is 2.
      const auto first = std::ranges::find(items, items.at(at).type, &ItemLayout::type);
      of_item.at(at) = at - static_cast<std::size_t>(first - items.begin());
    }
    return of_item;
  }();
  return places.at(static_cast<std::size_t>(item));
}

// The name has to match exactly, capitals included; an unknown one gives nothing.
std::optional<Set> set_named(std::string_view name) {
  const auto* const found = std::ranges::find(sets, name, &SetLayout::name);
  return found == sets.end() ? std::nullopt : std::optional(found->set);
}

std::optional<Item> item_named(std::string_view name) {
  const auto* const found = std::ranges::find(items, name, &ItemLayout::name);
  return found == items.end() ? std::nullopt : std::optional(found->item);
}

// V0300 gives SYSKEY, while a set without a key, such as DFINSTS, gives nothing.
std::optional<Item> sort_key(Set set) { return layout_of(set).key; }

}  // namespace database
