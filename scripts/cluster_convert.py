#!/usr/bin/env python3
"""Converts large inputs on a Dask cluster, a line per conversion, and writes
for each input DIR/<its name>.tsv with the rows exactly as sorimal-cli writes
them.

    cluster_convert.py INPUT... --out DIR [--scheduler ADDRESS] [--workers N]
                       [--tables DIR] [--standard] [--strong-h] [--no-kana-h]
                       [--no-ji] [--no-short-diphthong] [--keep-initial-tsu]
                       [--no-prepare] [--field NAME]

Without --scheduler it starts a local cluster of N worker processes (default:
the number of cores); with it, it runs on that cluster (tcp://host:8786) and
waits for N workers when --workers is given. Every worker needs the module
sorimal (pip install, or PYTHONPATH naming build/python) and, with --tables,
the folder at the same path. Each worker process makes one Engine and
converts partitions of lines; the rows come back and are written in input
order, a few partitions per worker in flight at a time, to a temporary file
that replaces DIR/<name>.tsv when the input is done.
"""
import argparse
import collections
import errno
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Partitions of this many lines (or bytes), a few in flight for each worker.
PARTITION_LINES = 2000
PARTITION_BYTES = 1 << 20
IN_FLIGHT_PER_WORKER = 4

KANA_FLAGS = {"--no-kana-h": "kana_h", "--no-ji": "kana_ji", "--no-short-diphthong": "kana_short_diphthongs",
              "--keep-initial-tsu": "kana_drop_initial_tsu"}


class Failure(Exception):
    """Said as one line, as the command line says its errors."""


def import_sorimal():
    """The installed module, else the one of the build folder beside this
    script; the worker processes find it the same way (PYTHONPATH)."""
    try:
        import sorimal
        return sorimal
    except ImportError:
        built = os.path.join(os.path.dirname(HERE), "build", "python")
        sys.path.insert(0, built)
        os.environ["PYTHONPATH"] = os.pathsep.join(p for p in (built, os.environ.get("PYTHONPATH")) if p)
        import sorimal
        return sorimal


def escape(field):
    # A tab, line break or backslash would shift the columns.
    return field.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def convert_partition(texts, settings):
    """The rows of a partition's lines (bytes), converted by this worker
    process's Engine, made with the first partition it gets."""
    from distributed import get_worker
    import sorimal

    worker = get_worker()
    engines = worker.__dict__.setdefault("_sorimal_engines", {})
    key = repr(sorted(settings["engine"].items()))
    if key not in engines:
        engines[key] = sorimal.Engine(**settings["engine"])
    results = engines[key].convert_many(texts, jobs=1, prepare=settings["prepare"])
    field = settings["field"]
    if field:
        rows = [(text if field == "input" else r[field]) + "\n" for text, r in zip(texts, results)]
    else:
        rows = ["\t".join(escape(f) for f in (text, r["reading"], r["ipa"], r["kana"])) + "\n"
                for text, r in zip(texts, results)]
    return "".join(rows).encode()


def partitions(path):
    """The lines of a file in partitions, as (first line number, [str]); a line
    ends at \\n, a \\r before it goes with the line end, a last line without a
    line end counts as well."""
    with open(path, "rb") as f:
        part, size, first, n = [], 0, 1, 0
        for raw in f:
            n += 1
            line = raw[:-1] if raw.endswith(b"\n") else raw
            if line.endswith(b"\r"):
                line = line[:-1]
            try:
                part.append(line.decode("utf-8"))
            except UnicodeDecodeError:
                raise Failure("%s: line %d: not valid UTF-8" % (path, n)) from None
            size += len(line)
            if len(part) >= PARTITION_LINES or size >= PARTITION_BYTES:
                yield first, part
                part, size, first = [], 0, n + 1
        if part:
            yield first, part


def convert_file(client, workers, path, target, settings):
    """Writes target whole: the rows go to a temporary file beside it, which
    replaces it only when every row is there."""
    window = max(1, workers) * IN_FLIGHT_PER_WORKER
    fd, temporary = tempfile.mkstemp(prefix=".%s." % os.path.basename(target), dir=os.path.dirname(target))
    try:
        with os.fdopen(fd, "wb") as out:
            in_flight = collections.deque()
            try:
                for _, texts in partitions(path):
                    in_flight.append(client.submit(convert_partition, texts, settings, pure=False))
                    while len(in_flight) >= window:
                        out.write(in_flight.popleft().result())
                while in_flight:
                    out.write(in_flight.popleft().result())
            except BaseException:
                # The work still in flight is let go.
                for future in in_flight:
                    future.cancel()
                raise
            out.flush()
            os.fsync(out.fileno())
        if os.path.exists(target):
            os.chmod(temporary, os.stat(target).st_mode & 0o7777)
        else:
            umask = os.umask(0)
            os.umask(umask)
            os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv):
    parser = argparse.ArgumentParser(prog="cluster_convert.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("inputs", nargs="+", metavar="INPUT")
    parser.add_argument("--out", required=True, metavar="DIR", help="folder of the .tsv files")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="the cluster's scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=int, metavar="N",
                        help="worker processes of the local cluster (default: the number of cores); with "
                             "--scheduler, the workers to wait for")
    parser.add_argument("--tables", metavar="DIR", help="folder of the word lists, on every worker")
    parser.add_argument("--standard", action="store_true")
    parser.add_argument("--strong-h", action="store_true")
    for flag in KANA_FLAGS:
        parser.add_argument(flag, action="store_true")
    parser.add_argument("--no-prepare", action="store_true")
    parser.add_argument("--field", choices=["input", "mid", "reading", "ipa", "kana"])
    args = parser.parse_args(argv)
    if args.workers is not None and args.workers < 1:
        parser.error("--workers must be at least 1")

    engine = {"tables": args.tables, "standard": args.standard, "strong_h": args.strong_h}
    for flag, name in KANA_FLAGS.items():
        engine[name] = not getattr(args, flag[2:].replace("-", "_"))
    settings = {"engine": engine, "prepare": not args.no_prepare, "field": args.field}
    try:
        sorimal = import_sorimal()
    except ImportError as e:
        print("cluster_convert.py: error: %s (install the module, or build it: see README)" % e, file=sys.stderr)
        return 1
    try:
        if args.tables is not None and not os.path.isdir(args.tables):
            raise Failure("--tables %s: %s" % (args.tables, "not a folder" if os.path.exists(args.tables)
                                                else "no such folder"))
        # Every input is checked before anything is converted, and two
        # inputs may not write the same file.
        targets = {}
        for path in args.inputs:
            if os.path.isdir(path) or not os.access(path, os.R_OK):
                code = errno.EISDIR if os.path.isdir(path) else errno.EACCES if os.path.exists(path) else errno.ENOENT
                raise Failure("cannot read %s: %s" % (path, os.strerror(code)))
            target = os.path.join(args.out, os.path.splitext(os.path.basename(path))[0] + ".tsv")
            if target in targets.values():
                raise Failure("%s and %s would both write %s" % (
                    next(p for p, t in targets.items() if t == target), path, target))
            targets[path] = target
        os.makedirs(args.out, exist_ok=True)
        # The lists are read once here, so that a bad one is said before the
        # cluster starts.
        sorimal.Engine(**engine).convert("")

        from distributed import Client, LocalCluster
        if args.scheduler:
            cluster = None
            client = Client(args.scheduler)
            if args.workers:
                client.wait_for_workers(args.workers)
        else:
            cluster = LocalCluster(n_workers=args.workers or os.cpu_count() or 1, threads_per_worker=1,
                                   processes=True, dashboard_address=None)
            client = Client(cluster)
        try:
            workers = len(client.scheduler_info()["workers"]) or 1
            for path, target in targets.items():
                convert_file(client, workers, path, target, settings)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
    except (Failure, sorimal.Error) as e:
        print("cluster_convert.py: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
