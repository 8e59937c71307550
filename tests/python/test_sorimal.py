"""The Python module against the command line: the same readings, steps and
words, the same errors, and many texts on several threads in their order.

Run by ctest with PYTHONPATH naming the built package and SORIMAL_CLI,
SORIMAL_TABLES and SORIMAL_BENCH_CORPUS set; by hand:

    PYTHONPATH=build/python SORIMAL_CLI=build/cli/sorimal-cli \\
        SORIMAL_TABLES=data/Tbl SORIMAL_BENCH_CORPUS=bench/corpus.txt python3 -m pytest tests/python
"""
import json
import os
import subprocess
import threading
import time

import pytest

import sorimal

CLI = os.environ.get("SORIMAL_CLI", "build/cli/sorimal-cli")
TABLES = os.environ.get("SORIMAL_TABLES", "data/Tbl")
CORPUS = os.environ.get("SORIMAL_BENCH_CORPUS", "bench/corpus.txt")

OPTIONS = {"standard": "--standard", "strong_h": "--strong-h", "kana_h": "--no-kana-h", "kana_ji": "--no-ji",
           "kana_short_diphthongs": "--no-short-diphthong", "kana_drop_initial_tsu": "--keep-initial-tsu"}
DEFAULTS = {"standard": False, "strong_h": False, "kana_h": True, "kana_ji": True, "kana_short_diphthongs": True,
            "kana_drop_initial_tsu": True}


def cli_args(options):
    return [OPTIONS[k] for k, v in options.items() if v != DEFAULTS[k]]


def cli(args, text="", tables=TABLES):
    p = subprocess.run([CLI, "--jobs", "1"] + (["--tables", tables] if tables else []) + args,
                       input=text.encode(), capture_output=True)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def corpus_lines():
    with open(CORPUS, encoding="utf-8") as f:
        return f.read().splitlines()


def tsv(field):
    return field.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


@pytest.fixture(scope="module")
def lines():
    return corpus_lines()


@pytest.mark.parametrize("options", [{}, {"standard": True}, {"strong_h": True, "kana_h": False},
                                     {"kana_ji": False, "kana_short_diphthongs": False,
                                      "kana_drop_initial_tsu": False}])
def test_rows_are_the_command_lines(lines, options):
    engine = sorimal.Engine(TABLES, **options)
    status, out, err = cli(cli_args(options), "\n".join(lines) + "\n")
    assert (status, err) == (0, "")
    rows = ["\t".join(tsv(f) for f in (line, r["reading"], r["ipa"], r["kana"]))
            for line, r in zip(lines, engine.convert_many(lines, jobs=4))]
    assert rows == out.splitlines()


def test_steps_and_words_are_the_json_of_the_command_line(lines):
    engine = sorimal.Engine(TABLES)
    status, out, err = cli(["--json"], "\n".join(lines) + "\n")
    assert (status, err) == (0, "")
    for line, row in zip(lines, out.splitlines()):
        want = json.loads(row)
        got = engine.convert(line, steps=True, words=True)
        assert got.pop("voiced") == want["steps"][41].pop("voiced"), line
        assert got == {k: want[k] for k in ("mid", "reading", "ipa", "kana", "steps", "words")}, line


@pytest.mark.parametrize("text, reading, kana", [
    ("국물", "궁물", "クンムㇽ"),
    (b"\xea\xb5\xad\xeb\xac\xbc", "궁물", "クンムㇽ"),  # UTF-8 bytes as well
    ("abc 😀", "abc 😀", "abc 😀"),
    ("", "", ""),
])
def test_a_text(text, reading, kana):
    r = sorimal.Engine(TABLES).convert(text)
    assert (r["reading"], r["kana"]) == (reading, kana)
    assert sorted(r) == ["ipa", "kana", "mid", "reading"]


def test_options_and_preparation():
    assert sorimal.Engine(TABLES).convert("전화")["reading"] == "저놔"
    assert sorimal.Engine(TABLES, standard=True).convert("전화")["reading"] == "전화"
    assert sorimal.Engine(TABLES, standard=True).options["standard"] is True
    engine = sorimal.Engine(TABLES)
    for text in ("1월 1일", "값이 없어요"):
        status, out, _ = cli(["--no-prepare", "--field", "reading", text])
        assert status == 0
        assert engine.convert(text, prepare=False)["reading"] + "\n" == out


def test_many_texts_keep_their_order(lines):
    engine = sorimal.Engine(TABLES)
    one = [engine.convert(t, steps=True) for t in lines]
    assert engine.convert_many(lines, jobs=4, steps=True) == one
    assert engine.convert_many(lines, steps=True) == one
    assert engine.convert_many([]) == []
    with pytest.raises(ValueError):
        engine.convert_many(lines, jobs=0)


def test_many_texts_leave_the_interpreter_free(lines):
    engine = sorimal.Engine(TABLES)
    texts = lines * 40
    done = threading.Event()
    worker = threading.Thread(target=lambda: (engine.convert_many(texts, jobs=2), done.set()))
    # The interpreter runs other threads while the texts are converted.
    beats = 0
    worker.start()
    start = time.monotonic()
    while not done.is_set():
        beats += 1
        time.sleep(0.001)
    worker.join()
    if time.monotonic() - start > 0.2:
        assert beats > 20


@pytest.mark.parametrize("make", ["missing", "file", "unreadable list"])
def test_errors_say_what_the_command_line_says(tmp_path, make):
    folder = tmp_path / "lists"
    if make == "file":
        folder.write_text("")
    elif make == "unreadable list":
        (folder / "NInsert.txt").mkdir(parents=True)
    status, _, err = cli(["국물"], tables=str(folder))
    assert status == 1 and err.startswith("sorimal-cli: error: ")
    with pytest.raises(sorimal.Error) as e:
        sorimal.Engine(folder).convert("국물")
    assert str(e.value) + "\n" == err.removeprefix("sorimal-cli: error: ")


def test_an_engine_keeps_the_lists_it_was_made_with(tmp_path):
    # Read once, when the Engine is made: an edited list is picked up by a new
    # Engine, not in the middle of a batch.
    folder = tmp_path / "lists"
    folder.mkdir()
    special = folder / "KRspecial.txt"
    special.write_bytes("0,special readings\r\n1,밥보,밥뽀\r\n".encode("utf-16"))
    engine = sorimal.Engine(folder)
    assert engine.convert("밥보")["reading"] == "밥뽀"
    special.write_bytes("0,special readings\r\n1,밥보,바보\r\n".encode("utf-16"))
    assert engine.convert("밥보")["reading"] == "밥뽀"
    assert sorimal.Engine(folder).convert("밥보")["reading"] == "바보"


def test_text_that_is_not_utf8():
    engine = sorimal.Engine(TABLES)
    p = subprocess.run([CLI, "--tables", TABLES], input=b"\xea\xb5\xad\n\xc3\x28\n", capture_output=True)
    message = p.stderr.decode().removeprefix("sorimal-cli: error: ").rstrip("\n")
    assert message == "line 2: not valid UTF-8"
    for texts in (["국", b"\xc3\x28"], ["국", "a\udc80"]):
        with pytest.raises(sorimal.Error) as e:
            engine.convert_many(texts)
        assert str(e.value) == message
    with pytest.raises(sorimal.Error) as e:
        engine.convert("a\udc80")
    assert str(e.value) == "line 1: not valid UTF-8"
    with pytest.raises(TypeError):
        engine.convert(3)


def test_default_lists_are_the_command_lines():
    # Without tables, the lists the command line reads without --tables.
    status, out, _ = cli(["--field", "reading", "값이 없어요"], tables=None)
    assert status == 0
    assert sorimal.Engine().convert("값이 없어요")["reading"] + "\n" == out
