#!/usr/bin/env python3
"""Edit the word lists in data/Tbl as plain UTF-8 text.

The program reads its 22 word lists as UTF-16LE with the FF FE mark and CR LF
line ends, which most editors and `grep` handle badly. This script converts a
folder of lists both ways:

    python3 scripts/tables.py dump  [TBL_DIR] OUT_DIR   # UTF-16LE -> UTF-8, LF
    python3 scripts/tables.py write SRC_DIR [TBL_DIR]   # UTF-8 -> UTF-16LE, FF FE, CR LF

TBL_DIR defaults to data/Tbl beside this script. `write` converts every *.txt
file in SRC_DIR and leaves other lists in TBL_DIR alone.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_TBL = HERE.parent / "data" / "Tbl"


def read_list(path: pathlib.Path) -> str:
    raw = path.read_bytes()
    if raw.startswith(b"\xff\xfe"):
        raw = raw[2:]
    text = raw.decode("utf-16-le")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def write_list(path: pathlib.Path, text: str) -> None:
    lines = text.replace("\r\n", "\n").split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    body = "".join(line + "\r\n" for line in lines)
    path.write_bytes(b"\xff\xfe" + body.encode("utf-16-le"))


def main(argv: list[str]) -> int:
    if len(argv) < 2 or argv[0] not in ("dump", "write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    cmd, args = argv[0], argv[1:]
    if cmd == "dump":
        src, out = (pathlib.Path(args[0]), pathlib.Path(args[1])) if len(args) > 1 else (DEFAULT_TBL, pathlib.Path(args[0]))
        out.mkdir(parents=True, exist_ok=True)
        for f in sorted(src.glob("*.txt")):
            (out / f.name).write_text(read_list(f), encoding="utf-8")
            print(f"{f.name}")
    else:
        src = pathlib.Path(args[0])
        out = pathlib.Path(args[1]) if len(args) > 1 else DEFAULT_TBL
        out.mkdir(parents=True, exist_ok=True)
        for f in sorted(src.glob("*.txt")):
            write_list(out / f.name, f.read_text(encoding="utf-8"))
            print(f"{f.name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
