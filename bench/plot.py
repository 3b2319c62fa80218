#!/usr/bin/env python3
"""The largest picture through PLOTPREP and PICPLOT, on one page and tiled, against hp2xx."""

from measure import Site, report

ICONS, LINKS, NOTES = 4095, 3276, 4095
COLUMNS, PITCH = 64, 480
PENS = 6

PLOTPREP = ["PLOTPREP", "C:\\PROGRAMS", "BIG.INT", "BIG.BIG"]
PICPLOT = ["PICPLOT", "C:\\PROGRAMS", "BIG.INT"]
HP2XX = ["hp2xx", "-q", "-m", "svg", "-f", "BIG.SVG", "BIG.HPG"]


def definitions():
    """A box in the colour of each pen, then a link type with an arrow."""
    box = "LIN 300,0\nLIN 300,180\nLIN 0,180\nLIN 0,0\nMOV 0,130\nLIN 300,130\nEND\n"
    arrow = "DEF ARROW,L,0,0,1\nMOV 0,0,SEC\nMOV 0,14,SE\nLIN 36,0,SEX\nLIN 0,-14,SE\nEND\n"
    return "REF 22,44\n" + "".join(f"DEF BOX,I,0,0,{n + 1}\n{box}" for n in range(PENS)) + arrow


def picture():
    """A grid of named boxes, most with a link to their right. Icon 0 serves the links."""
    def corner(n):
        return 500 + n % COLUMNS * PITCH, 500 + n // COLUMNS * PITCH

    lines = ["<The largest picture>", "<>", "0,0,0,0", "0,1,1", "0", "", f"I 0,{PENS},0,0,0,0,0,"]
    for n in range(1, ICONS):
        x, y = corner(n)
        lines.append(f"I {n},{n % PENS},{x},{y},300,180,0,")
    lines.append("/")
    for n in range(LINKS):
        x, y = corner(n)
        lines.append(f"L {n},0,0,0,3,{x + 300},{y + 90},{x + PITCH},{y + 90}")
    lines.append("/")
    for n in range(NOTES):
        x, y = corner(n)
        lines.append(f"N {n},{x + 20},{y + 50},{n},0,0 <Entity {n}>")
    return "\n".join(lines + ["/", ""])


def hardware(single_page):
    return (f"/A\nF3,3\nA{int(single_page)}\nS9451,8341\nT0,1,0,0\nC1\nB0\nO40,40\nU0\n"
            "P7,1,1,2,3,4,5,6\nE0,3,73,78,59\nE5,3,80,71,59\nY10\n")


def plot(site, single_page, pages):
    """The time of both phases together."""
    (site.programs / "BIG.GHF").write_text(hardware(single_page))
    seconds = site.seconds(PLOTPREP) + site.seconds(PICPLOT)
    assert (site.design / "BIG.INT").read_text().count("\nP ") == pages
    return seconds


def main():
    site = Site()
    (site.programs / "BIG.GDF").write_text(definitions())
    (site.programs / "PARAMS.DAT").write_text(f"DP {ICONS},{LINKS},{NOTES}\nPO BIG,A,BIG.HPG\n")
    (site.design / "BIG.BIG").write_text(picture())

    one_page = plot(site, single_page=True, pages=1)
    reader = site.seconds(HP2XX)
    report("plot: largest picture on one page", one_page, "s", reader / 3, f"hp2xx {reader:.3f} s")
    tiled = plot(site, single_page=False, pages=100)
    report("plot: tiled over 100 pages with 6 pens", tiled, "s", 3 * one_page,
           f"one page {one_page:.3f} s")
    for command in PLOTPREP, PICPLOT:
        report(f"plot: memory of {command[0]}", site.megabytes(command), "MB", 16)


if __name__ == "__main__":
    main()
