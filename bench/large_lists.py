#!/usr/bin/env python3
"""Write word lists grown to the largest size the program reads (16 MiB).

    python3 bench/large_lists.py OUT_DIR [LIST ...]

Copies the shipped lists into OUT_DIR/NAME/ for each LIST (all 22 when none is
named) and grows NAME.txt there to just under 16 MiB with random rows shaped as
that list's rows are (a form ending in ㄹ for NouonRFuture.txt, a stem in ㄼ or
ㄾ for NouonRpRTGokan.txt, ...), after its own rows. Each folder is one list at
the limit beside the shipped others, ready for

    /usr/bin/time -f %M build/cli/sorimal-cli --tables OUT_DIR/NAME < text

which tells the peak memory of reading the lists and building the rules.
"""
import pathlib
import random
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
TBL = HERE.parent / "data" / "Tbl"
LIMIT = 16 << 20

# Indices of the leading consonants and finals in the Hangul syllable block.
G, KK, N, D, TT, R, M, B, PP, S, SS, O, J, JJ, CH, K, T, P, H = range(19)
PLAIN = [G, D, B, S, J]  # each is followed by its tense partner
F_N, F_NJ, F_NH, F_R, F_RG, F_RM, F_RB, F_RT, F_RH, F_M, F_NG = 4, 5, 6, 8, 9, 10, 11, 13, 15, 16, 21


def syl(lead, vowel, tail=0):
    return chr(0xAC00 + lead * 588 + vowel * 28 + tail)


def parts(s):
    c = ord(s) - 0xAC00
    return c // 588, c % 588 // 28, c % 28


def q(s):
    return '"' + s + '"'


class Rows:
    def __init__(self, rng):
        self.r = rng

    def any(self):
        return syl(self.r.randrange(19), self.r.randrange(21), self.r.randrange(28))

    def word(self, lo, hi):
        return "".join(self.any() for _ in range(self.r.randint(lo, hi)))

    def vowel(self):
        return self.r.randrange(21)

    # One row of each list, as its comment rows describe its columns.
    def HFstNeed(self):
        a, b = self.word(1, 2), syl(H, self.vowel(), self.r.randrange(28))
        c = self.word(0, 1)
        return f"1,{a}{b}{c},{a}${b}{c}"

    def HFstNeedHada(self):
        return f"1,{self.word(0, 2)}{syl(self.r.randrange(19), self.vowel(), F_N)}하다"

    def InsideVowel(self):
        lead, v, tail = parts(self.any())
        tail = tail or F_R
        v2 = self.vowel()
        moved = {1: G, 4: N, 7: D, 8: R, 16: M, 17: B, 19: S, 22: J, 23: CH, 25: T, 26: P}.get(tail, R)
        return f"1,{syl(lead, v, tail)}{syl(O, v2, 16)},{syl(lead, v)}{syl(moved, v2, 16)}"

    def JyosiGobi(self):
        return f"1,{syl(O, self.vowel(), self.r.choice([0, 0, 4, 8, 17]))}{self.word(0, 2)}"

    def KRspecial(self):
        w = self.word(1, 3)
        lead, v, tail = parts(w[-1])
        return f"1,{w},{w[:-1]}{syl(lead, self.vowel(), tail)}"

    def KTSCGobi(self):
        e = syl(self.r.choice([G, D, S, J]), self.vowel(), self.r.choice([0, 0, F_N, F_R])) + self.word(0, 2)
        return f"1,-{e},{e}"

    def KoyuGosei(self):
        a = syl(self.r.randrange(19), self.vowel(), self.r.choice([F_N, F_R, F_M, F_NG]))
        p = self.r.choice(PLAIN)
        v, t = self.vowel(), self.r.randrange(28)
        rest = self.word(0, 1)
        return f"1,{a}{syl(p, v, t)}{rest},{a}{syl(p + 1, v, t)}{rest}"

    def KoyuSusi(self):
        n = self.r.randint(1, 99)
        counter = self.word(1, 2)
        native = self.word(1, 2)
        sp = " " if self.r.random() < 0.3 else ""
        return f"1,{q(f' {n}{sp}{counter}')},{q(f' {native}{counter}')}"

    def NInsert(self):
        a = syl(self.r.randrange(19), self.vowel(), self.r.choice([1, 4, 8, 16, 21, 17]))
        v = self.r.choice([20, 2, 6, 12, 17])  # 이 야 여 요 유
        t = self.r.randrange(28)
        return f"1,{a}{syl(O, v, t)},{a}{syl(N, v, t)}"

    def NotRyuonNN(self):
        a = self.word(1, 2) + syl(self.r.randrange(19), self.vowel(), F_N)
        v, t = self.vowel(), self.r.randrange(28)
        return f"1,{a}{syl(R, v, t)},{a}{syl(N, v, t)}"

    def NouonKanjigo(self):
        return f"1,{syl(self.r.randrange(19), self.vowel(), F_R)}{syl(self.r.choice([D, S, J]), self.vowel(), self.r.randrange(28))}"

    def NouonNMGokan(self):
        s = self.word(0, 1) + syl(self.r.randrange(19), self.vowel(), self.r.choice([F_N, F_M, F_NJ, F_RM, F_NH, F_RH]))
        return f"1,{s}다,{s}"

    def NouonRFrequent(self):
        p, v, t = self.r.choice(PLAIN), self.vowel(), self.r.randrange(28)
        rest = self.word(0, 2)
        return f"1,{syl(p, v, t)}{rest},{syl(p + 1, v, t)}{rest}"

    def NouonRFuture(self):
        stem = self.word(0, 2)
        if self.r.random() < 0.5:
            last = syl(self.r.randrange(19), self.vowel(), F_R)  # 할, 만날, 기다릴
            return f"1,{stem}{syl(self.r.randrange(19), self.vowel())}다,{stem}{last}"
        c = syl(self.r.randrange(19), self.vowel(), self.r.choice([1, 4, 16, 17, 19, 20, 22]))
        return f"1,{stem}{c}다,{q(' ' + stem + c + '을')}"  # " 먹을", " 있을"

    def NouonRpRTGokan(self):
        s = self.word(0, 2) + syl(self.r.randrange(19), self.vowel(), self.r.choice([F_RB, F_RT]))
        return f"1,{s}다,{s}"

    def NouonSetsubiji(self):
        w = self.word(1, 2)
        p, v, t = self.r.choice(PLAIN), self.vowel(), self.r.randrange(28)
        sp = " " if self.r.random() < 0.3 else ""
        return f"1,{q(sp + w + syl(p, v, t))},{q(sp + w + syl(p + 1, v, t))}"

    def RKGokan(self):
        s = self.word(0, 1) + syl(self.r.randrange(19), self.vowel(), F_RG)
        return f"1,{s}다,{s}"

    def RemoveWakachi1(self):
        final = self.r.choice("ㄹㄴㅁㅇㄱ")
        a, b = self.word(1, 1), self.word(1, 2)
        return f"1,{q(f'{final} {a} {b}')},{q(f'{final}{a} {b}')}"

    def RieulGokan(self):
        s = self.word(0, 2) + syl(self.r.randrange(19), self.vowel(), F_R)
        return f"1,{q(' ' + s) if len(s) == 1 else s},{s}다"

    def TempProtect(self):
        a, b = self.word(1, 2), self.word(1, 2)
        mark = self.r.choice("Φ|")
        return f"1,{a}{b},{a}{mark}{b}"

    def VowelWord(self):
        return f"1,{syl(O, self.vowel(), self.r.randrange(28))}{self.word(0, 2)}"

    def WiToI(self):
        w = self.word(1, 3)
        return f"1,{w}의,{w}이"


NAMES = sorted(p.stem for p in TBL.glob("*.txt"))


def grow(out: pathlib.Path, name: str, seed: int) -> None:
    folder = out / name
    if folder.exists():
        shutil.rmtree(folder)
    shutil.copytree(TBL, folder)
    path = folder / f"{name}.txt"
    raw = path.read_bytes()
    if not raw.endswith("\r\n".encode("utf-16-le")):
        raw += "\r\n".encode("utf-16-le")
    make = getattr(Rows(random.Random(seed)), name)
    chunks, size = [raw], len(raw)
    while True:
        row = (make() + "\r\n").encode("utf-16-le")
        if size + len(row) > LIMIT:
            break
        chunks.append(row)
        size += len(row)
    path.write_bytes(b"".join(chunks))


def main(argv):
    if not argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = pathlib.Path(argv[0])
    names = argv[1:] or NAMES
    for name in names:
        if name not in NAMES:
            print(f"no list {name}; lists: {' '.join(NAMES)}", file=sys.stderr)
            return 2
        grow(out, name, 7 + NAMES.index(name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
