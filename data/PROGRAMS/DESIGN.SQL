-- The tables of a design database. To make an empty design:
--   sqlite3 DESIGN.DB < DESIGN.SQL
-- Texts are UTF-8 and widths count characters. Each set that the programs walk has an index.

BEGIN;

-- Logical data structure diagrams: entities and their relationships.

CREATE TABLE lds_diagram (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE CHECK (length(name) BETWEEN 1 AND 31)
);

CREATE TABLE entity (
  id            INTEGER PRIMARY KEY,
  lds_id        INTEGER NOT NULL REFERENCES lds_diagram,
  ref           INTEGER NOT NULL UNIQUE CHECK (typeof(ref) = 'integer' AND ref BETWEEN 1 AND 99999),
  name          TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 31),
  volume_period TEXT DEFAULT '' CHECK (length(volume_period) <= 20),
  records       TEXT DEFAULT '' CHECK (length(records) <= 20),
  insertions    TEXT DEFAULT '' CHECK (length(insertions) <= 20),
  amendments    TEXT DEFAULT '' CHECK (length(amendments) <= 20),
  deletions     TEXT DEFAULT '' CHECK (length(deletions) <= 20),
  UNIQUE (lds_id, name)
);

CREATE TABLE relationship (
  id             INTEGER PRIMARY KEY,
  lds_id         INTEGER NOT NULL REFERENCES lds_diagram,
  ref            INTEGER NOT NULL UNIQUE CHECK (typeof(ref) = 'integer' AND ref BETWEEN 1 AND 99999),
  name           TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 31),
  master_id      INTEGER NOT NULL REFERENCES entity,
  detail_id      INTEGER NOT NULL REFERENCES entity,
  volume_min     TEXT DEFAULT '' CHECK (length(volume_min) <= 9),
  volume_max     TEXT DEFAULT '' CHECK (length(volume_max) <= 9),
  volume_average TEXT DEFAULT '' CHECK (length(volume_average) <= 9),
  volume_comment TEXT DEFAULT '' CHECK (length(volume_comment) <= 65),
  role           TEXT DEFAULT '' CHECK (length(role) <= 17),
  optional       TEXT DEFAULT '' CHECK (length(optional) <= 1),
  one_to_one     TEXT DEFAULT '' CHECK (length(one_to_one) <= 1),
  master_group   INTEGER NOT NULL DEFAULT 0
                 CHECK (typeof(master_group) = 'integer' AND master_group BETWEEN 0 AND 15),
  detail_group   INTEGER NOT NULL DEFAULT 0
                 CHECK (typeof(detail_group) = 'integer' AND detail_group BETWEEN 0 AND 15),
  UNIQUE (lds_id, name)
);
CREATE INDEX relationship_master ON relationship (master_id);
CREATE INDEX relationship_detail ON relationship (detail_id);

-- Data items. An item has one name or more; an entity uses it by one of them.

CREATE TABLE data_item (
  id        INTEGER PRIMARY KEY,
  ref       INTEGER NOT NULL UNIQUE CHECK (typeof(ref) = 'integer' AND ref BETWEEN 1 AND 99999),
  length    INTEGER NOT NULL DEFAULT 0
            CHECK (typeof(length) = 'integer' AND length BETWEEN -32768 AND 32767),
  format    TEXT DEFAULT '' CHECK (length(format) <= 33),
  picture   TEXT DEFAULT '' CHECK (length(picture) <= 17),
  valid_min TEXT DEFAULT '' CHECK (length(valid_min) <= 17),
  valid_max TEXT DEFAULT '' CHECK (length(valid_max) <= 17),
  justified TEXT DEFAULT '' CHECK (length(justified) <= 1),
  rounded   TEXT DEFAULT '' CHECK (length(rounded) <= 1),
  packed    TEXT DEFAULT '' CHECK (length(packed) <= 1),
  signed    TEXT DEFAULT '' CHECK (length(signed) <= 1)
);

CREATE TABLE data_item_name (
  id      INTEGER PRIMARY KEY,
  item_id INTEGER NOT NULL REFERENCES data_item,
  name    TEXT NOT NULL UNIQUE CHECK (length(name) BETWEEN 1 AND 31)
);
CREATE INDEX data_item_name_item ON data_item_name (item_id);

CREATE TABLE entity_item (
  id            INTEGER PRIMARY KEY,
  entity_id     INTEGER NOT NULL REFERENCES entity,
  name_id       INTEGER NOT NULL REFERENCES data_item_name,
  usage         TEXT DEFAULT '' CHECK (length(usage) <= 65),
  qualifier     TEXT DEFAULT '' CHECK (length(qualifier) <= 27),
  key_flag      TEXT DEFAULT '' CHECK (length(key_flag) <= 1),
  code          TEXT DEFAULT '' CHECK (length(code) <= 1),
  optional_flag TEXT DEFAULT '' CHECK (length(optional_flag) <= 1)
);
CREATE INDEX entity_item_entity ON entity_item (entity_id);
CREATE INDEX entity_item_name ON entity_item (name_id);

-- One line of the description of an entity, a data item or a relationship.
CREATE TABLE description (
  id              INTEGER PRIMARY KEY,
  entity_id       INTEGER REFERENCES entity,
  item_id         INTEGER REFERENCES data_item,
  relationship_id INTEGER REFERENCES relationship,
  text            TEXT DEFAULT '' CHECK (length(text) <= 65),
  CHECK ((entity_id IS NOT NULL) + (item_id IS NOT NULL) + (relationship_id IS NOT NULL) = 1)
);
CREATE INDEX description_entity ON description (entity_id);
CREATE INDEX description_item ON description (item_id);
CREATE INDEX description_relationship ON description (relationship_id);

-- Sets of dataflow diagrams: data stores, processes, external sources and the flows between them.

CREATE TABLE dfd_set (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE CHECK (length(name) BETWEEN 1 AND 31)
);

CREATE TABLE data_store (
  id         INTEGER PRIMARY KEY,
  dfd_set_id INTEGER NOT NULL REFERENCES dfd_set,
  ref        TEXT NOT NULL CHECK (length(ref) <= 19),
  name       TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 31),
  type       TEXT DEFAULT '' CHECK (length(type) <= 1),
  UNIQUE (dfd_set_id, ref),
  UNIQUE (dfd_set_id, name)
);

CREATE TABLE process_name (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 41)
);

CREATE TABLE process (
  id      INTEGER PRIMARY KEY,
  name_id INTEGER NOT NULL REFERENCES process_name,
  ref     TEXT NOT NULL CHECK (length(ref) <= 17)
);
CREATE INDEX process_name_id ON process (name_id);

CREATE TABLE external_source (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 31)
);

CREATE TABLE dataflow (
  id         INTEGER PRIMARY KEY,
  dfd_set_id INTEGER NOT NULL REFERENCES dfd_set,
  ref        INTEGER NOT NULL UNIQUE CHECK (typeof(ref) = 'integer' AND ref BETWEEN 1 AND 99999),
  name       TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 31),
  type       TEXT DEFAULT '' CHECK (length(type) <= 1),
  UNIQUE (dfd_set_id, name)
);

-- A place where a dataflow is drawn: on the diagram of one process, from one end to another.
CREATE TABLE flow_instance (
  id              INTEGER PRIMARY KEY,
  flow_id         INTEGER NOT NULL REFERENCES dataflow,
  on_process_id   INTEGER NOT NULL REFERENCES process,
  from_process_id INTEGER REFERENCES process,
  from_source_id  INTEGER REFERENCES external_source,
  from_store_id   INTEGER REFERENCES data_store,
  to_process_id   INTEGER REFERENCES process,
  to_source_id    INTEGER REFERENCES external_source,
  to_store_id     INTEGER REFERENCES data_store,
  CHECK ((from_process_id IS NOT NULL) + (from_source_id IS NOT NULL) + (from_store_id IS NOT NULL) = 1),
  CHECK ((to_process_id IS NOT NULL) + (to_source_id IS NOT NULL) + (to_store_id IS NOT NULL) = 1)
);
CREATE INDEX flow_instance_flow ON flow_instance (flow_id);
CREATE INDEX flow_instance_on ON flow_instance (on_process_id);
CREATE INDEX flow_instance_from_process ON flow_instance (from_process_id);
CREATE INDEX flow_instance_from_source ON flow_instance (from_source_id);
CREATE INDEX flow_instance_from_store ON flow_instance (from_store_id);
CREATE INDEX flow_instance_to_process ON flow_instance (to_process_id);
CREATE INDEX flow_instance_to_source ON flow_instance (to_source_id);
CREATE INDEX flow_instance_to_store ON flow_instance (to_store_id);

-- The entities of a data store, in the order of insertion.
CREATE TABLE store_entity (
  store_id  INTEGER NOT NULL REFERENCES data_store,
  entity_id INTEGER NOT NULL REFERENCES entity,
  UNIQUE (entity_id, store_id)
);
CREATE INDEX store_entity_store ON store_entity (store_id);

-- What the forms offer first: the selections that the user made last.
CREATE TABLE system_default (
  key   TEXT NOT NULL PRIMARY KEY CHECK (length(key) BETWEEN 1 AND 5),
  value TEXT DEFAULT '' CHECK (length(value) <= 65)
);

COMMIT;
