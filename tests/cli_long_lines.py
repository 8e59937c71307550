#!/usr/bin/env python3
"""sorimal-cli on very long lines and on many lines: every output mode ends
well, its output is well formed, one line takes memory in proportion to its
size, and many lines on several threads no more than a few blocks of them.

    cli_long_lines.py --cli PATH --tables DIR [--no-memory]

--no-memory leaves out the memory bounds (the sanitizer builds reserve far
more than a release build).
"""
import argparse
import html
import json
import os
import subprocess
import sys
import tempfile
import unittest

CLI = TABLES = None
TIME = "/usr/bin/time"
CHECK_MEMORY = True

SENTENCE = ("한국어 발음을 배워요. 국물이 맛있어요! 좋습니다, 먹었습니다 "
            "\"읽고\" (넓고) 값이 없어요? 할 수 있을 거야 신라 같이 ")
MIB = 1024 * 1024


def line_of(length, spaces):
    text = SENTENCE if spaces else SENTENCE.replace(" ", "")
    return (text * (length // len(text) + 1))[:length]


def run(args, data, workdir, keep_output=True):
    """Exit status, standard output, standard error and peak memory (bytes).

    The memory is measured by GNU time: a process's peak counts the pages of
    the process it was forked from, which here would be this test's own.
    Without keep_output the rows go to /dev/null and the output is ""."""
    paths = {name: os.path.join(workdir, name) for name in ("in", "out", "err", "peak")}
    with open(paths["in"], "wb") as f:
        f.write(data)
    out = paths["out"] if keep_output else os.devnull
    with open(paths["in"], "rb") as i, open(out, "wb") as o, open(paths["err"], "wb") as e:
        status = subprocess.call([TIME, "-q", "-f", "%M", "-o", paths["peak"], CLI, "--tables", TABLES] + args,
                                 stdin=i, stdout=o, stderr=e)
    with open(out, "rb") as o, open(paths["err"], "rb") as e, open(paths["peak"]) as p:
        return status, o.read().decode(), e.read().decode(), int(p.read().split()[-1]) * 1024


class LongLines(unittest.TestCase):
    """A table of lengths, with and without spaces, in every output mode."""

    # The texts are megabytes long: a failure says what differs, not the texts.
    longMessage = False

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.report = os.path.join(self.dir.name, "report.html")

    def tearDown(self):
        self.dir.cleanup()

    def check(self, args, line):
        status, out, err, peak = run(args, (line + "\n").encode(), self.dir.name)
        self.assertEqual((status, err[:500]), (0, ""), "exit status %d: %s" % (status, err[:500]))
        rows = out.split("\n")
        self.assertEqual(rows[-1], "", "output ends with a line break")
        rows = rows[:-1]
        if "--json" in args:
            self.assertEqual(len(rows), 1)
            row = json.loads(rows[0])
            self.assertTrue(row["input"] == line, "input field differs from the line")
            steps = row["steps"]
            self.assertEqual([s["slot"] for s in steps], list(range(43)))
            self.assertTrue(steps[0]["text"] == line, "step 0 is not the line")
            self.assertTrue(steps[41]["text"] == row["reading"], "step 41 is not the reading")
            self.assertTrue(steps[42]["text"] == row["reading"], "step 42 is not the reading")
            self.assertTrue(all(0 <= p < len(row["reading"]) for p in steps[41]["voiced"]))
            return row["reading"], peak
        if "--trace" in args:
            self.assertEqual(len(rows), 44)
            for k, step in enumerate(rows[1:]):
                fields = step.split("\t")
                self.assertEqual(len(fields), 4, k)
                self.assertEqual(fields[0], "#%d" % k)
            self.assertTrue(rows[43].split("\t")[3] == rows[0].split("\t")[1], "step 42 is not the reading")
            return rows[0].split("\t")[1], peak
        if "--field" in args:
            self.assertEqual(len(rows), 1)
            return rows[0], peak
        if "--whole" in args:
            # The whole input, its line break included, is one row.
            self.assertEqual(len(rows), 1)
            self.assertTrue(rows[0].split("\t")[0] == line + "\\n", "input field differs from the input")
            return rows[0].split("\t")[1].removesuffix("\\n"), peak
        self.assertEqual(len(rows), 1)
        fields = rows[0].split("\t")
        self.assertEqual(len(fields), 4)
        self.assertTrue(fields[0] == line, "input field differs from the line")
        if "--report" in args:
            with open(self.report, "rb") as f:
                page = f.read()
            self.assertTrue(page.startswith(b"\xff\xfe"))
            page = page.decode("utf-16-le")
            self.assertTrue(page.endswith("</body>\r\n</html>\r\n"), "the report ends early")
            self.assertTrue(html.escape(fields[1]).replace("&#x27;", "'") in page, "the reading is not in the report")
        return fields[1], peak

    def modes(self):
        return [[], ["--json"], ["--trace"], ["--field", "mid"], ["--field", "reading"], ["--whole"],
                ["--report", self.report], ["--standard", "--json"], ["--no-prepare", "--trace"]]

    def test_every_mode(self):
        for length in (10_000, 100_000, 1_000_000):
            for spaces in (True, False):
                line = line_of(length, spaces)
                readings = {}
                for args in self.modes():
                    with self.subTest(length=length, spaces=spaces, args=args):
                        readings[" ".join(a for a in args if a != self.report)], _ = self.check(args, line)
                # The same reading whatever the output.
                with self.subTest(length=length, spaces=spaces):
                    same = {k: v for k, v in readings.items()
                            if k in ("", "--json", "--trace", "--field reading", "--report", "--whole")}
                    self.assertEqual(len(set(same.values())), 1, "readings differ: %s" % sorted(same))

    def test_memory_per_line(self):
        if not CHECK_MEMORY:
            self.skipTest("memory bounds are for the release build")
        # A row is written as it is made and the trace keeps only the texts
        # that changed: the plain rows take at most 20 times the line's
        # UTF-8 size and the modes with the 43 steps 50 times, beside a fixed
        # 32 MiB for the program and its word lists.
        cases = [("Korean", line_of(1_000_000, True)), ("Korean without spaces", line_of(1_000_000, False)),
                 ("NUL bytes", "\0" * (2 * MIB)), ("quotes and marks", "\"'(.)…,!" * (MIB // 8))]
        for name, line in cases:
            size = len(line.encode())
            for args, factor in (([], 20), (["--field", "mid"], 20), (["--json"], 50), (["--trace"], 50),
                                 (["--report", self.report], 50)):
                with self.subTest(line=name, args=args):
                    status, _, err, peak = run(args, (line + "\n").encode(), self.dir.name)
                    self.assertEqual((status, err[:500]), (0, ""), "exit status %d: %s" % (status, err[:500]))
                    limit = factor * size + 32 * MIB
                    print("%-22s %-18s %6.1f MiB of %6.1f MiB allowed" %
                          (name, " ".join(args[:1]), peak / MIB, limit / MIB), file=sys.stderr)
                    self.assertLessEqual(peak, limit, "%.1f MiB, more than %.1f MiB" % (peak / MIB, limit / MIB))


class ManyLines(unittest.TestCase):
    """--jobs keeps a window of blocks of lines in flight, not the input: a
    large input takes no more memory than a small one (a 1 GB input stays
    under 64 MiB as well; here a smaller one keeps the test short)."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_memory_with_jobs(self):
        if not CHECK_MEMORY:
            self.skipTest("memory bounds are for the release build")
        lines = [line_of(n, True) for n in (5, 17, 40, 80, 200, 1000)] + [""]
        block = ("\n".join(lines) + "\n").encode()
        for args, size in (([], 20 * MIB), (["--trace"], 2 * MIB), (["--json"], 2 * MIB)):
            data = block * (size // len(block))
            for jobs in ("2", "4"):
                with self.subTest(args=args, jobs=jobs):
                    status, _, err, peak = run(["--jobs", jobs] + args, data, self.dir.name, keep_output=False)
                    self.assertEqual((status, err[:500]), (0, ""), "exit status %d: %s" % (status, err[:500]))
                    print("%5.1f MiB input %-8s --jobs %s %6.1f MiB" % (len(data) / MIB, " ".join(args), jobs,
                                                                       peak / MIB), file=sys.stderr)
                    self.assertLessEqual(peak, 64 * MIB, "%.1f MiB, more than 64 MiB" % (peak / MIB))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--no-memory", action="store_true")
    options, rest = parser.parse_known_args()
    CLI, TABLES, CHECK_MEMORY = options.cli, options.tables, not options.no_memory
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
