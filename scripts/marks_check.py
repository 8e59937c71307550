#!/usr/bin/env python3
"""Check that sentence punctuation does not change the reading of the words before it.

    python3 scripts/marks_check.py [BUILD_DIR] [--corpus FILE] [--tables DIR] [--quiet]

Takes every line of the corpus (default ../shared/eval/corpus_dev.txt beside the project) that ends
in one or more sentence marks (. , ! ? : ; … and their full-width forms, ~ ～ ·), converts it with
BUILD_DIR/cli/sorimal-cli (default: build) once as it is and once without the trailing marks, and
prints every line whose reading differs other than by the marks. A line whose text before the marks
ends in 의 is counted apart: at the very end of a text a word-final 의 is read as the particle 에,
while before a mark it keeps the reading of a noun (민주주의. 민주주이). Exits with 1 when any other
line differs.
"""
import argparse
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

MARKS = set(".,!?:;…。、，．！？：；~～·")


def readings(cli, tables, lines):
    # One conversion per line; a line that holds a tab or a backslash may come back escaped, the
    # same way in both runs, so the comparison is not affected.
    text = "".join(line + "\n" for line in lines)
    out = subprocess.run([str(cli), "--tables", str(tables), "--field", "reading"], input=text.encode(),
                         capture_output=True, check=True).stdout.decode()
    result = out.split("\n")[:-1]
    if len(result) != len(lines):
        sys.exit(f"marks_check: {len(lines)} lines in, {len(result)} out")
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default=str(ROOT / "build"))
    ap.add_argument("--corpus", default=str(ROOT.parent / "shared" / "eval" / "corpus_dev.txt"))
    ap.add_argument("--tables", default=str(ROOT / "data" / "Tbl"))
    ap.add_argument("--quiet", action="store_true", help="print only the counts")
    args = ap.parse_args()
    cli = pathlib.Path(args.build) / "cli" / "sorimal-cli"
    if not cli.is_file():
        sys.exit(f"marks_check: {cli} not found; build sorimal-cli first")

    whole, bare, tails = [], [], []
    for line in pathlib.Path(args.corpus).read_text(encoding="utf-8").splitlines():
        end = len(line)
        while end > 0 and line[end - 1] in MARKS:
            end -= 1
        if end == len(line) or end == 0:
            continue
        whole.append(line)
        bare.append(line[:end])
        tails.append(line[end:])

    with_marks = readings(cli, args.tables, whole)
    without = readings(cli, args.tables, bare)
    differ, wi = [], []
    for line, tail, a, b, text in zip(whole, tails, with_marks, without, bare):
        if a == b + tail:
            continue
        (wi if text.endswith("의") else differ).append((line, a, b + tail))
    if not args.quiet:
        for line, a, b in differ:
            print(f"{line}\n  with the mark:    {a}\n  without the mark: {b}")
    print(f"{len(whole)} lines end in a mark; {len(differ)} read differently without it"
          f" (and {len(wi)} ending in 의 before the mark)")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
