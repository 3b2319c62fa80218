"""What the benchmarks share: a scratch installation, a stopwatch and the table of figures."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path


class Site:
    """A copy of the installed tree named on the command line, with a file behind the printer."""

    def __init__(self):
        if len(sys.argv) != 2:
            sys.exit(f"usage: {sys.argv[0]} INSTALLED-TREE")
        self._scratch = tempfile.TemporaryDirectory()
        self.scratch = Path(self._scratch.name)
        self.root = shutil.copytree(sys.argv[1], self.scratch / "C")
        self.programs = self.root / "PROGRAMS"
        self.design = self.root / "SAMPLE"
        self.printer = self.scratch / "printer"
        self.environment = {
            "PATH": f"{self.programs}:{os.environ['PATH']}",
            "WORKBENCH_DRIVE_C": str(self.root),
            "WORKBENCH_LPT1": str(self.printer),
        }

    def run(self, command, keys=b""):
        """Runs a command in the design directory; its output goes to scratch/output."""
        with open(self.scratch / "output", "wb") as output:
            subprocess.run(command, input=keys, stdout=output, cwd=self.design,
                           env=self.environment, check=True)

    def seconds(self, command, keys=b"", prepare=None, runs=5):
        """The best wall-clock time of several runs; `prepare` is called before each."""
        times = []
        for _ in range(runs):
            if prepare:
                prepare()
            start = time.perf_counter()
            self.run(command, keys)
            times.append(time.perf_counter() - start)
        return min(times)

    def megabytes(self, command, keys=b""):
        """The peak resident memory of the command, or of its largest child."""
        figure = self.scratch / "memory"
        self.run(["/usr/bin/time", "-f", "%M", "-o", str(figure), *command], keys)
        return int(figure.read_text()) / 1024


def report(what, figure, unit, limit, reference=""):
    """Prints one figure beside its limit and the reference that the limit comes from."""
    verdict = "ok" if figure <= limit else "MISSED"
    print(f"{what:<52}{figure:9.3f} {unit:<2}  limit {limit:8.3f} {unit:<2}  {verdict:<6}  {reference}",
          flush=True)
