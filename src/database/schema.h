#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The record types, sets and items of a design. schema.cpp maps them to the tables of DESIGN.SQL.
namespace database {

enum class RecordType : std::uint8_t {
  none,
  /// The owner of the sets that have no owner record.
  system,
  SYSPARAM,
  DfdSet,
  DATASTOR,
  LdsDiagram,
  Entity,
  Relationship,
  DataItem,
  DataItemName,
  EntityItem,
  Description,
  DataFlow,
  FlowInstance,
  DFDPROC,
  ProcessName,
  EXSOURCE,
};

enum class Set : std::uint8_t {
  V0300,     ///< the stored defaults, by key
  DFDSETS,   ///< all DFD sets, by name
  DSTORES,   ///< a DFD set's data stores, by reference
  DASNAMES,  ///< a DFD set's data stores, by name
  DSENXRF,   ///< a data store's entities; an entity may be in many stores
  LDSDIAGS,  ///< all LDS diagrams, by name
  ENTITIES,  ///< a diagram's entities, by name
  ENTREFS,   ///< all entities, by reference
  RELNAMES,  ///< a diagram's relationships, by name
  RELREFS,   ///< all relationships, by reference
  RELFROM,   ///< the relationships whose master an entity is
  RELTO,     ///< the relationships whose detail an entity is
  EDIORDER,  ///< an entity's data items
  EDISYN,    ///< the uses of a data item name
  DSLINKS,   ///< a data item's names
  DIREFS,    ///< all data items, by reference
  DSNAMES,   ///< all data item names, by name
  DESCRIPS,  ///< the description lines of an entity, a data item or a relationship
  FLOWS,     ///< a DFD set's dataflows, by name
  FLOWREFS,  ///< all dataflows, by reference
  DFINSTS,   ///< the places where a dataflow is drawn
  FLOWON,    ///< the flow instances drawn on a process
  FLOWFROM,  ///< the flow instances that leave a process, an external source or a data store
  FLOWTO,    ///< the flow instances that reach one
  DFDNPR,    ///< the processes that carry a process name
};

/// The items of one record type stand together.
// clang-format off
enum class Item : std::uint8_t {
  SYSKEY, SYSVAL,
  DFDNAME,
  DATASREF, DASNAME, DASTYPE,
  LDNAME,
  ENREF, ENNAME, ENVOLPER, ENRECS, ENINS, ENAMEND, ENDELETE,
  REREF, RENAME, REVOLMIN, REVOLMAX, REVOLAVG, REVOLCOM, REROLE, REOPTION, REONEONE, REMASGRP,
  REDETGRP,
  DIREF, DILENGTH, DIFORMAT, DIPICT, DIVALMIN, DIVALMAX, DIJUST, DIROUND, DIPACKED, DISIGNED,
  DSNAME,
  EIUSAGE, EIQUAL, EIKEY, EICODE, EIOPTION,
  DESCTEXT,
  IOREF, IONAME, IOTYPE,
  DDPREF,
  DFDPNAME,
  EXNAME,
};
// clang-format on

/// For names that arrive as text, as those of a pick request do.
std::optional<Set> set_named(std::string_view name);
std::optional<Item> item_named(std::string_view name);

/// The item that the set is ordered and searched by, if it has one.
std::optional<Item> sort_key(Set set);

}  // namespace database
