#!/usr/bin/env python3
"""REQPURGE over a large request file, against dbfdump printing the same file."""

import struct

from measure import Site, report

RECORDS = 100_000
FIELDS = [("HEAD", 16), ("REQUEST_ID", 32), ("PURPOSE", 72), ("REPLACE", 1), ("STATUS", 2)]


def request_file(records):
    """Every hundredth request begins with OLD; all end with their number."""
    header = struct.pack("<4BIHH20x", 3, 125, 1, 1, records, 32 * len(FIELDS) + 33,
                         1 + sum(length for _, length in FIELDS))
    for name, length in FIELDS:
        header += struct.pack("<11sc4xB15x", name.encode(), b"C", length)
    rows = (f" {'20250101MOLLY':16}{f'NEW-{n}' if n % 100 else f'OLD-{n}':32}{'An upload':72}TOK"
            for n in range(records))
    return header + b"\r" + "".join(rows).encode() + b"\x1a"


def main():
    site = Site()
    (site.design / "REQUEST.DBF").unlink()
    path = site.design / "REQUEST.dbf"  # dbfdump insists on this spelling.

    def seconds(command, records):
        contents = request_file(records)
        return site.seconds(command, prepare=lambda: path.write_bytes(contents))

    purge = ["REQPURGE", "OLD"]
    dump = seconds(["dbfdump", path.name], RECORDS)
    once = seconds(purge, RECORDS)
    assert path.read_bytes().count(b"*20250101") == RECORDS // 100
    report(f"REQPURGE, {RECORDS:,} records", once, "s", dump, "dbfdump")
    report("REQPURGE, memory", site.megabytes(purge), "MB", 16)
    report("REQPURGE, four times the records", seconds(purge, 4 * RECORDS), "s", 6 * once,
           "linear growth, with half to spare")


if __name__ == "__main__":
    main()
