"""scripts/cluster_convert.py on a local Dask cluster of two worker processes:
the files it writes are byte for byte the rows of sorimal-cli."""
import os
import subprocess
import sys

import pytest

pytest.importorskip("distributed")

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "cluster_convert.py")
CLI = os.environ.get("SORIMAL_CLI", "build/cli/sorimal-cli")
TABLES = os.environ.get("SORIMAL_TABLES", "data/Tbl")
CORPUS = os.environ.get("SORIMAL_BENCH_CORPUS", "bench/corpus.txt")
EVAL = os.environ.get("SORIMAL_EVAL_DIR", os.path.join(HERE, "..", "..", "..", "shared", "eval"))


def cluster(args):
    p = subprocess.run([sys.executable, SCRIPT, "--workers", "2", "--tables", TABLES] + args, capture_output=True)
    return p.returncode, p.stderr.decode()


def cli(args):
    p = subprocess.run([CLI, "--tables", TABLES] + args, capture_output=True)
    return p.returncode, p.stdout, p.stderr.decode()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_rows_are_the_command_lines(tmp_path):
    corpus = os.path.join(EVAL, "corpus_dev.txt")
    if not os.path.exists(corpus):
        pytest.skip("no corpus_dev.txt beside the source tree")
    # Lines of every kind: fields to escape, Windows line ends, empty lines,
    # a last line without its line end.
    odd = tmp_path / "odd.txt"
    odd.write_bytes("a\tb\\c 국물\r\n\n\n😀 3시, 2026.1.15\rx\n값이 없어요".encode())
    status, err = cluster([corpus, str(odd), "--out", str(tmp_path / "out")])
    assert (status, err) == (0, "")
    for path, name in ((corpus, "corpus_dev.tsv"), (str(odd), "odd.tsv")):
        _, rows, _ = cli(["--input", path])
        assert read(tmp_path / "out" / name) == rows, name


def test_options_reach_the_workers(tmp_path):
    options = ["--standard", "--no-kana-h", "--no-ji", "--keep-initial-tsu"]
    for extra in ([], ["--field", "kana"], ["--no-prepare", "--field", "mid"]):
        status, err = cluster([CORPUS, "--out", str(tmp_path)] + options + extra)
        assert (status, err) == (0, ""), extra
        _, rows, _ = cli(["--input", CORPUS] + options + extra)
        assert read(tmp_path / "corpus.tsv") == rows, extra


def test_errors_say_what_the_command_line_says(tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_bytes("국물\n".encode() * 5000 + b"\xc3\x28\n")
    out = tmp_path / "out"
    out.mkdir()
    (out / "bad.tsv").write_bytes(b"old\n")
    missing = str(tmp_path / "missing.txt")
    for inputs in ([str(bad)], [CORPUS, missing]):
        status, err = cluster(inputs + ["--out", str(out)])
        cli_status, _, cli_err = cli(sum((["--input", i] for i in inputs), []))
        assert (status, cli_status) == (1, 1)
        assert err.removeprefix("cluster_convert.py: error: ") == cli_err.removeprefix("sorimal-cli: error: ")
    # A run that fails leaves what was there, and nothing beside it.
    assert read(out / "bad.tsv") == b"old\n"
    assert sorted(os.listdir(out)) == ["bad.tsv"]
