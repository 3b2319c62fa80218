#!/usr/bin/env python3
"""The five reports on large designs, against the sqlite3 shell printing the same rows."""

from measure import Site, report

ENTITIES = 10_000
ENTER, ESCAPE, F2, END = b"\r", b"\x1b", b"\x1bOQ", b"\x1b[F"
ALL = {
    "R2201": ENTER + b"Y" + ENTER,
    "R2202": ENTER + b"Y" + ENTER,
    "R2203": b"Y" + ENTER + b"Y" + ENTER,
    "R2206": ENTER + b"Y" + ENTER,
    "R2207": ENTER + b"Y" + ENTER,
}

# Names are scrambled, so that no set's order is that of its table.
DESIGN = """
BEGIN;
CREATE TEMP TABLE n AS
  WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < {size})
  SELECT i, printf('%06d', i * 7919 % {size}) AS tag FROM c;
CREATE TEMP TABLE k AS SELECT i AS k FROM n LIMIT 10;
INSERT INTO lds_diagram VALUES (1, 'LARGE');
INSERT INTO dfd_set VALUES (1, 'LARGE');
INSERT INTO system_default VALUES ('ADLDS', 'LARGE'), ('ADDFD', 'LARGE');
INSERT INTO entity SELECT i, 1, i, 'ENTITY_' || tag, 'MONTH', i, '10', '20', '5' FROM n;
INSERT INTO relationship (lds_id, ref, name, master_id, detail_id, role)
  SELECT 1, 2 * i + k - 2, 'LINK_' || tag || '_' || k, i, (i + 37 * k) % {size} + 1, 'OWNER'
  FROM n, k WHERE k <= 2;
INSERT INTO data_item (id, ref, length, format) SELECT i, i, i % 60, 'ALPHANUMERIC' FROM n;
INSERT INTO data_item_name SELECT i, i, 'ITEM_' || tag FROM n;
INSERT INTO entity_item (entity_id, name_id, usage, key_flag)
  SELECT i, (i * 31 + k * 101) % {size} + 1, 'What the item is used for', iif(k = 1, 'Y', 'N')
  FROM n, k ORDER BY i, k;
INSERT INTO description (entity_id, text)
  SELECT i, 'Line ' || k || ' of the description of entity number ' || i
  FROM n, k WHERE k <= 5 ORDER BY i, k;
INSERT INTO data_store SELECT i, 1, 'D' || tag, 'STORE_' || tag, 'D' FROM n;
INSERT INTO store_entity SELECT i, (i + 11 * k) % {size} + 1 FROM n, k WHERE k <= 3;
INSERT INTO process_name SELECT i, 'Process ' || tag FROM n;
INSERT INTO process SELECT i, i, i FROM n;
INSERT INTO dataflow SELECT i, 1, i, 'FLOW_' || tag, 'D' FROM n;
INSERT INTO flow_instance (flow_id, on_process_id, from_process_id, to_store_id)
  SELECT i, i, (i + k) % {size} + 1, i FROM n, k WHERE k <= 2;
COMMIT;
"""

SAME_ROWS = b"""
SELECT ref, name, volume_period, records, insertions, amendments, deletions
  FROM entity WHERE lds_id = 1 ORDER BY name;
SELECT o.ref, o.name FROM entity e JOIN relationship r ON r.detail_id = e.id
  JOIN entity o ON o.id = r.master_id WHERE e.lds_id = 1 ORDER BY e.name, r.id;
SELECT o.ref, o.name FROM entity e JOIN relationship r ON r.master_id = e.id
  JOIN entity o ON o.id = r.detail_id WHERE e.lds_id = 1 ORDER BY e.name, r.id;
SELECT u.key_flag, u.code, u.optional_flag, n.name, u.qualifier, d.format, d.length, u.usage
  FROM entity e JOIN entity_item u ON u.entity_id = e.id JOIN data_item_name n ON n.id = u.name_id
  JOIN data_item d ON d.id = n.item_id WHERE e.lds_id = 1 ORDER BY e.name, u.id;
SELECT t.text FROM entity e JOIN description t ON t.entity_id = e.id
  WHERE e.lds_id = 1 ORDER BY e.name, t.id;
"""

site = Site()


def load(size):
    (site.design / "DESIGN.DB").unlink()
    script = (site.programs / "DESIGN.SQL").read_bytes() + DESIGN.format(size=size).encode()
    site.run(["sqlite3", "-bail", "DESIGN.DB"], script)


def command(program):
    return [program, "C:\\PROGRAMS", "BL"]


def report_on_all(program):
    return site.seconds(command(program), ALL[program], lambda: site.printer.unlink(missing_ok=True))


load(ENTITIES // 10)
small = {program: report_on_all(program) for program in ALL}

load(ENTITIES)
shell = site.seconds(["sqlite3", "DESIGN.DB"], SAME_ROWS)
seconds = report_on_all("R2201")
if site.printer.read_bytes().count(b"Entity Vol. Period") != ENTITIES:
    raise SystemExit("R2201 did not report every entity")
report("R2201, 10,000 entities", seconds, "s", 2 * shell, f"sqlite3: {shell:.3f} s")
report("R2201, 10,000 entities, memory", site.megabytes(command("R2201"), ALL["R2201"]), "MB", 64)
for program in ALL:
    report(f"{program}, ten times the design", report_on_all(program), "s", 15 * small[program],
           f"a tenth: {small[program]:.3f} s")

# Each of these is a whole run, from the program's start to its end.
report("R2201, the form", 1000 * site.seconds(command("R2201"), ESCAPE), "ms", 50)
pick = ENTER + b"N" + ENTER + F2 + END + ESCAPE + ESCAPE
report("R2201, the form and a list of 10,000 entities",
       1000 * site.seconds(command("R2201"), pick), "ms", 50)
