#!/usr/bin/env python3
"""MERIDOC's four stages against awk making the same translation and piping it through sort."""

import itertools
import sys

from measure import Site, report

STATEMENTS = 200_000

# What the shipped models make of the statements of `application`.
AWK = r"""
function words(from,  i, text) { text = $from; for (i = from + 1; i <= NF; i++) text = text " " $i; return text }
function hyphens(name) { gsub(/_/, "-", name); return name }
$1 == "VALID" { printf "1 %06d 4 %07d 1 %08d /VALID     %-22s\r\n", unit, group, ++line, $2; next }
$1 == "USES" { printf "1 %06d 4 %07d 2 %08d /USING-RECORDS %s\r\n", unit, group, ++line, hyphens($2); next }
$1 == "FUNCTION" { printf "1 %06d 4 %07d 0 /FUNCTIONS %s %s %s\r\n", unit, ++group, $2, $3, $4; next }
$1 == "RESPONSE" { printf "1 %06d 1 %08d /RESPONSES %-22s '%s' %s %s\r\n", unit, ++line, $2, $4, $6, $8; next }
$1 == "FIELD" { printf "3 %06d 1 %08d /FIELD %02d %02d %s %s\r\n", unit, ++line, $2, $3, hyphens($4), hyphens($5); next }
$1 == "LABEL" { printf "3 %06d 1 %08d /LABEL %02d %02d %s\r\n", unit, ++line, $2, $3, words(4); next }
$1 == "GLOBAL-RECORD" { printf "1 %06d 3 %08d /GLOBAL-RECORDS %s %s\r\n", unit, ++line, hyphens($2), $3; next }
$1 == "TASK" { printf "1 %06d 5 %08d /TASKS %s %s\r\n", unit, ++line, $2, $3; next }
$1 == "MAP" { printf "3 %06d 0 /MAP %s %s\r\n", ++unit, $2, $3; next }
$1 == "APPLICATION" { printf "1 %06d 2 /APPL ADD %s %s %s []\r\n", ++unit, $2, $4, $6 }
"""


def application(number):
    yield f"APPLICATION APP{number} VERSION 1 MAX-RESPONSES 50 END"
    for i in range(4):
        yield f"GLOBAL-RECORD GLOBAL_STATE_{i} 1"
    for i in range(20):
        yield f"RESPONSE RESPONSE-{i} KEY h SCOPE LOCAL INVOKES FUNCTION-{i} END"
    for i in range(20):
        yield f"FUNCTION FUNCTION-{i} PROGRAM PROG{i}"
        for k in range(4):
            yield f"VALID RESPONSE-{(i + 3 * k) % 20}"
        yield f"USES ORDER_LINE_{i}"
        yield "USES CUSTOMER"
    for i in range(4):
        yield f"TASK TASK{i} FUNCTION-{i}"
    yield f"MAP MAP{number} 1"
    for row in range(1, 16):
        yield f"LABEL {row} 2 'Quantity of line {row}'"
        yield f"FIELD {row} 30 ORDER_LINE QUANTITY_{row}"


def design(count):
    statements = itertools.chain.from_iterable(map(application, itertools.count()))
    return "".join(f"{line}\n" for line in itertools.islice(statements, count))


def main():
    site = Site()
    data = site.design / "HALVORNE.001"
    script = site.scratch / "translate.awk"
    script.write_text(AWK)

    def meridoc_seconds(text):
        return site.seconds(["MERIDOC"], b"s", prepare=lambda: data.write_text(text))

    text = design(STATEMENTS)
    seconds = meridoc_seconds(text)
    fourfold = meridoc_seconds(design(4 * STATEMENTS))

    data.write_text(text)
    reference = site.seconds(["sh", "-c", f"awk -f {script} {data} | LC_ALL=C sort >AWK.SRT"])
    (site.design / "DEBUG.XMT").touch()
    site.run(["MERIDOC"], b"s")
    if (site.design / "OUT.SRT").read_bytes() != (site.design / "AWK.SRT").read_bytes():
        sys.exit("awk and MERIDOC do not make the same translation")

    # The sort's memory is not MERIDOC's, so its result is put there ready-made.
    interpreter = site.scratch / "presorted"
    interpreter.write_text("#!/bin/sh\nexec cp AWK.SRT OUT.SRT\n")
    interpreter.chmod(0o755)
    site.environment["COMSPEC"] = str(interpreter)
    megabytes = site.megabytes(["MERIDOC"], b"s")

    report(f"MERIDOC, {STATEMENTS:,} statements", seconds, "s", 2 * reference,
           f"awk and sort {reference:.3f} s")
    report(f"MERIDOC, {4 * STATEMENTS:,} statements", fourfold, "s", 5 * seconds,
           "four times the input, and a quarter to spare")
    report("MERIDOC, memory without the sort", megabytes, "MB", 32)


if __name__ == "__main__":
    main()
