#!/usr/bin/env python3
"""Show, for every row of the word lists, the words and phrases whose reading it changes.

    python3 scripts/falsehit.py [BUILD_DIR] [--tables DIR] [--list NAME ...] [--words FILE ...]
                                [--corpus FILE] [--no-dictionary] [--examples N] [--out FILE]

A row written for one word also fires inside every other word that contains its text: 멸시 (contempt,
read 멸씨) also hits 소멸시켜. This script finds such hits so that a person editing the lists can check
them. It converts a large set of real Korean words and phrases with the built sorimal-cli (BUILD_DIR,
default build):

- the words of Debian's hunspell-ko dictionary (/usr/share/hunspell/ko.dic), unless --no-dictionary;
- the words and the whole lines of ../shared/eval/corpus_dev.txt (rules that look across a space only
  show in lines), or of --corpus FILE;
- the words of every --words FILE (one a line; a TSV file gives its first column).

Each item is read with all lists, and once more without each list in turn (that list left out). An
item whose reading changes when a list is left out was changed by that list; it is put under every
enabled row of the list whose text occurs in the item. The report lists, per list and per row, how
many items the row changed and examples "item: reading (without the list: reading)". Read the
examples of a row: every item should be a word the row was written for, or one it reads right for
the same reason. Items where the row's text starts inside a word are marked with "~".

Prints the report (or writes it to --out) and exits with 0.
"""
import argparse
import concurrent.futures
import csv
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
EVAL = ROOT.parent / "shared" / "eval"
DICTIONARY = pathlib.Path("/usr/share/hunspell/ko.dic")
HANGUL_WORD = re.compile(r"[\uAC00-\uD7A3]+")

sys.path.insert(0, str(HERE))
from tables import read_list  # noqa: E402

# The field that holds the text a row looks for, where it is not field 2.
KEY_FIELD = {
    "KTSCGobi": 2,
    "NouonNMGokan": 2,
    "NouonRpRTGokan": 2,
    "RKGokan": 2,
    "NouonRFuture": 2,
}


def parse_rows(text):
    """Enabled rows of a list as lists of fields (quotes removed)."""
    rows = []
    for line in text.split("\n"):
        fields = next(csv.reader([line]), [])
        if fields and fields[0] == "1" and len(fields) >= 2:
            rows.append(fields)
    return rows


def row_key(name, fields):
    k = KEY_FIELD.get(name, 1)
    key = fields[k] if len(fields) > k else fields[1]
    if name == "HFstNeedHada":
        key = key[:-2] if key.endswith("하다") else key
    # Keep the written syllables; spaces, markers and jamo wildcards only steer the match.
    return "".join(HANGUL_WORD.findall(key))


def convert(cli, tables, items):
    text = "".join(i + "\n" for i in items)
    out = subprocess.run([str(cli), "--tables", str(tables), "--field", "reading"], input=text,
                         capture_output=True, text=True, check=True).stdout
    return out.split("\n")[: len(items)]


def gather(a):
    items = set()
    if not a.no_dictionary and DICTIONARY.exists():
        for line in DICTIONARY.read_text(encoding="utf-8").splitlines()[1:]:
            # The dictionary spells its words in decomposed jamo.
            w = unicodedata.normalize("NFC", line.split("/")[0])
            if HANGUL_WORD.fullmatch(w):
                items.add(w)
    corpus = pathlib.Path(a.corpus) if a.corpus else EVAL / "corpus_dev.txt"
    if corpus.exists():
        for line in corpus.read_text(encoding="utf-8").splitlines():
            line = line.strip()
            if HANGUL_WORD.search(line):
                items.add(line)
                items.update(HANGUL_WORD.findall(line))
    for f in a.words or []:
        for line in pathlib.Path(f).read_text(encoding="utf-8").splitlines():
            w = line.split("\t")[0].strip()
            if HANGUL_WORD.search(w):
                items.add(w)
    return sorted(items)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default=str(ROOT / "build"))
    ap.add_argument("--tables", default=str(ROOT / "data" / "Tbl"))
    ap.add_argument("--list", action="append", help="only this list (name without .txt; repeatable)")
    ap.add_argument("--words", action="append", help="more words, one a line (repeatable)")
    ap.add_argument("--corpus", help="running text, one line a phrase (default ../shared/eval/corpus_dev.txt)")
    ap.add_argument("--no-dictionary", action="store_true", help="leave out the hunspell-ko words")
    ap.add_argument("--examples", type=int, default=12, help="examples per row (default 12)")
    ap.add_argument("--out", help="write the report here instead of standard output")
    a = ap.parse_args(argv)

    cli = pathlib.Path(a.build) / "cli" / "sorimal-cli"
    if not cli.exists():
        sys.exit(f"no {cli}: build the target sorimal-cli first")
    tables = pathlib.Path(a.tables)
    names = sorted(p.stem for p in tables.glob("*.txt"))
    if a.list:
        names = [n for n in names if n in a.list]
    items = gather(a)
    print(f"{len(items)} words and phrases, {len(names)} lists", file=sys.stderr)
    full = convert(cli, tables, items)

    work = pathlib.Path(tempfile.mkdtemp(prefix="falsehit-"))
    try:
        def without(name):
            d = work / name
            d.mkdir()
            for p in tables.glob("*.txt"):
                if p.stem != name:
                    shutil.copy(p, d / p.name)
            return name, convert(cli, d, items)

        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            results = dict(pool.map(without, names))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    lines = []
    for name in names:
        rows = parse_rows(read_list(tables / f"{name}.txt"))
        changed = [(i, f, w) for i, f, w in zip(items, full, results[name]) if f != w]
        lines.append(f"### {name}: {len(rows)} rows, {len(changed)} items changed")
        per_row = []
        for fields in rows:
            key = row_key(name, fields)
            if not key:
                continue
            hits = sorted(((i, f, w) for i, f, w in changed if key in i), key=lambda h: (len(h[0]), h[0]))
            if hits:
                per_row.append((fields, key, hits))
        per_row.sort(key=lambda r: -len(r[2]))
        for fields, key, hits in per_row:
            lines.append(f"{','.join(fields)}\t{len(hits)}")
            for i, f, w in hits[: a.examples]:
                inside = any(m.start() > 0 and i[m.start() - 1] != " " for m in re.finditer(re.escape(key), i))
                lines.append(f"  {'~' if inside else ' '} {i}: {f} (without: {w})")
        lines.append("")
    report = "\n".join(lines) + "\n"
    if a.out:
        pathlib.Path(a.out).write_text(report, encoding="utf-8")
    else:
        sys.stdout.write(report)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
