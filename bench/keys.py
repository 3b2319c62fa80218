#!/usr/bin/env python3
"""How soon a form in a real terminal answers Esc, which it must tell from the start of a key's
sequence."""

import fcntl
import os
import select
import struct
import subprocess
import termios
import time

from measure import Site, report

FORM = ["R2201", "C:\\PROGRAMS", "BL"]


def read_until_quiet(terminal, wanted, quiet=0.3):
    """Reads the terminal until `wanted` has come and nothing more for `quiet` seconds."""
    shown = b""
    while True:
        ready, _, _ = select.select([terminal], [], [], quiet)
        if not ready:
            if wanted in shown:
                return
            continue
        try:
            shown += os.read(terminal, 65536)
        except OSError:
            raise SystemExit(f"{FORM[0]} ended before it showed its form")


def seconds_to_answer_esc(site):
    """From the Esc to the end of the program that it leaves; the program's own end is included."""
    terminal, line = os.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def own_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    program = subprocess.Popen(FORM, stdin=line, stdout=line, stderr=line, cwd=site.design,
                               env={**site.environment, "TERM": "xterm-256color"},
                               preexec_fn=own_terminal)
    os.close(line)
    read_until_quiet(terminal, b"Esc")
    start = time.perf_counter()
    os.write(terminal, b"\x1b")
    while True:
        try:
            if not os.read(terminal, 65536):
                break
        except OSError:  # the program has ended and closed its side
            break
    elapsed = time.perf_counter() - start
    program.wait()
    os.close(terminal)
    return elapsed


def main():
    site = Site()
    fastest = min(seconds_to_answer_esc(site) for _ in range(5))
    report("Esc in a form, answered and the program ended", fastest * 1000, "ms", 50)


if __name__ == "__main__":
    main()
