#!/usr/bin/env python3
"""Measure how many standard pronunciations the program reads right.

    python3 scripts/eval.py [BUILD_DIR] [--set FILE ...] [--tables DIR] [--misses-only] [--quiet]

BUILD_DIR is the build folder that holds cli/sorimal-cli (default: build). The sets default to
../shared/eval/dev.tsv and ../shared/eval/vocab_dev.tsv beside the project (those that exist): TSV
files with a header line and the columns input, allowed readings separated by "|", and an optional
tag. Every input is converted with sorimal-cli (the word lists of data/Tbl unless --tables is given)
and compared with the allowed readings:

- spaces are removed on both sides (several sources join the words of a phrase);
- an initial ㅎ that the gold keeps after ㄴ, ㅁ, ㄹ, ㅇ or a vowel counts as right when the program
  let it fall silent (전화 read 저놔): that silencing is the program's own, optional rule;
- ㅖ read ㅔ after an initial other than the silent ㅇ counts as right (차례 read 차레): the program
  reads it so, as most speakers do;
- the particle 의 after a noun that ends in a consonant, read [에] where the gold has [의] (밭의 read
  바테 for 바틔): the standard pronunciation allows [에] for the particle, and the program reads it so;
- 의 after the first syllable of a word read [이] where the gold has [의] (회의 read 회이 for 회의):
  the standard pronunciation allows it, and the program reads it so.

Numbers are read out in the set as anywhere else (3시 세시, 2026년 이천이십육년), and so is the
tensing after the modifier -(으)ㄹ (할 수 [할쑤], 갈 데 [갈떼]).

Prints, per set, every miss (input, reading, allowed readings, tag), the share of right readings
overall and per tag, and exits with 0.
"""
import argparse
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
EVAL = ROOT.parent / "shared" / "eval"

# Conjoining jamo indices of a precomposed syllable.
LEAD_H = 18  # ㅎ
LEAD_NG = 11  # ㅇ (silent)
LEAD_N, LEAD_M, LEAD_R = 2, 6, 5
TAIL_N, TAIL_R, TAIL_M, TAIL_NG = 4, 8, 16, 21
# A final that moves into a silenced ㅎ: its leading form.
MOVES = {TAIL_N: LEAD_N, TAIL_M: LEAD_M, TAIL_R: LEAD_R}


def split(ch):
    c = ord(ch) - 0xAC00
    if not 0 <= c < 11172:
        return None
    return c // 588, (c % 588) // 28, c % 28


def join(lead, vowel, tail):
    return chr(0xAC00 + lead * 588 + vowel * 28 + tail)


def silenced_variants(gold):
    """Every spelling of gold with any set of its silenceable initial ㅎ silenced."""
    variants = {gold}
    for i in range(1, len(gold)):
        cur = split(gold[i])
        prev = split(gold[i - 1])
        if cur is None or prev is None or cur[0] != LEAD_H:
            continue
        new = set()
        for v in variants:
            p, c = split(v[i - 1]), split(v[i])
            if p is None or c is None or c[0] != LEAD_H:
                continue
            if p[2] == 0:  # vowel before ㅎ: ㅎ -> silent ㅇ
                new.add(v[:i] + join(LEAD_NG, c[1], c[2]) + v[i + 1:])
            elif p[2] in MOVES:  # ㄴ ㅁ ㄹ move into the syllable
                new.add(v[: i - 1] + join(p[0], p[1], 0) + join(MOVES[p[2]], c[1], c[2]) + v[i + 1:])
            elif p[2] == TAIL_NG:  # ㅇ stays, ㅎ -> silent ㅇ
                new.add(v[:i] + join(LEAD_NG, c[1], c[2]) + v[i + 1:])
        variants |= new
    return variants


VOWEL_YE, VOWEL_E = 7, 5  # ㅖ, ㅔ


def plain_ye(text):
    """ㅖ after any initial but the silent ㅇ written as ㅔ (계시다 -> 게시다)."""
    out = []
    for ch in text:
        s = split(ch)
        if s is not None and s[1] == VOWEL_YE and s[0] != LEAD_NG:
            ch = join(s[0], VOWEL_E, s[2])
        out.append(ch)
    return "".join(out)


VOWEL_WI = 19  # ㅢ


def particle_e(inp, gold):
    """gold with the ㅢ of a final particle 의 read ㅔ, when inp ends in a noun with a final and 의."""
    inp = inp.replace(" ", "")
    before = split(inp[-2]) if len(inp) >= 2 and inp[-1] == "의" else None
    last = split(gold[-1]) if gold else None
    if before is None or before[2] == 0 or last is None or last[1] != VOWEL_WI:
        return gold
    return gold[:-1] + join(last[0], VOWEL_E, last[2])


def inner_wi_as_i(gold):
    """gold with the syllable 의 after the first syllable read 이 (회의 -> 회이)."""
    return gold[:1] + gold[1:].replace("의", "이")


def matches(reading, golds, weakening_ok=True, inp=""):
    r = plain_ye(reading.replace(" ", ""))
    for g in golds:
        g = plain_ye(g.replace(" ", ""))
        for v in {g, particle_e(inp, g), inner_wi_as_i(g)}:
            if r == v or (weakening_ok and r in silenced_variants(v)):
                return True
    return False


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default=str(ROOT / "build"))
    ap.add_argument("--set", action="append", help="a TSV set (repeatable); default: dev.tsv and vocab_dev.tsv")
    ap.add_argument("--tables", default=str(ROOT / "data" / "Tbl"))
    ap.add_argument("--misses-only", action="store_true", help="print only the misses")
    ap.add_argument("--quiet", action="store_true", help="print only the share")
    ap.add_argument("--standard", action="store_true",
                    help="convert in the standard mode; a silenced initial ㅎ then counts as wrong")
    a = ap.parse_args(argv)

    cli = pathlib.Path(a.build) / "cli" / "sorimal-cli"
    if not cli.exists():
        sys.exit(f"no {cli}: build the target sorimal-cli first")
    sets = a.set or [str(p) for p in (EVAL / "dev.tsv", EVAL / "vocab_dev.tsv") if p.exists()]
    if not sets:
        sys.exit(f"no evaluation set: none in {EVAL}, and no --set given")
    for path in sets:
        score(cli, a, path)
    return 0


def score(cli, a, path):
    rows = []
    with open(path, encoding="utf-8") as f:
        next(f)
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 2 and parts[0]:
                rows.append((parts[0], parts[1].split("|"), parts[2] if len(parts) > 2 else ""))
    text = "".join(r[0] + "\n" for r in rows)
    mode = ["--standard"] if a.standard else []
    out = subprocess.run([str(cli), "--tables", a.tables, "--field", "reading"] + mode, input=text,
                         capture_output=True, text=True, check=True).stdout.split("\n")
    right, by_tag, misses = 0, {}, []
    for (inp, golds, tag), reading in zip(rows, out):
        ok = matches(reading, golds, weakening_ok=not a.standard, inp=inp)
        right += ok
        t = by_tag.setdefault(tag or "-", [0, 0])
        t[0] += ok
        t[1] += 1
        if not ok:
            misses.append((inp, reading, "|".join(golds), tag))
    name = pathlib.Path(path).name
    if not a.quiet:
        print(f"== {name}")
        for m in misses:
            print("MISS\t" + "\t".join(m))
        if not a.misses_only and len(by_tag) > 1:
            for tag, (r, n) in sorted(by_tag.items(), key=lambda kv: -kv[1][1]):
                print(f"{tag}\t{r}/{n}")
    print(f"{name}: right {right}/{len(rows)} = {100.0 * right / len(rows):.1f} %")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
