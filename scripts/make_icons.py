#!/usr/bin/env python3
"""Writes the page's app icons from the logo: square PNGs of the given sizes.

    python3 scripts/make_icons.py LOGO.png OUT_DIR 192 512

Python's standard library only (zlib), so that the build needs no image tool:
the logo (8-bit RGB or RGBA, not interlaced) is decoded, scaled with bicubic
(Catmull-Rom) filtering on premultiplied alpha, and written as RGBA.
"""
import struct
import sys
import zlib
from pathlib import Path


def read_png(path):
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, color, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(color)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        prev = line
    # Premultiplied RGBA floats, so that transparent edges do not bleed colour.
    pixels = []
    for line in rows:
        out = []
        for x in range(width):
            px = line[x * channels : (x + 1) * channels]
            alpha = px[3] / 255 if channels == 4 else 1.0
            out.append((px[0] * alpha, px[1] * alpha, px[2] * alpha, alpha * 255))
        pixels.append(out)
    return width, height, pixels


def cubic(t):
    t = abs(t)
    if t < 1:
        return 1.5 * t**3 - 2.5 * t**2 + 1
    if t < 2:
        return -0.5 * t**3 + 2.5 * t**2 - 4 * t + 2
    return 0.0


def weights(src, dst):
    """For each output index: the source indices and weights (Catmull-Rom, widened when shrinking)."""
    scale = src / dst
    support = max(1.0, scale)
    table = []
    for i in range(dst):
        centre = (i + 0.5) * scale - 0.5
        lo, hi = int(centre - 2 * support) - 1, int(centre + 2 * support) + 2
        taps = [(j, cubic((j - centre) / support)) for j in range(lo, hi + 1)]
        taps = [(min(max(j, 0), src - 1), w) for j, w in taps if w != 0]
        total = sum(w for _, w in taps)
        table.append([(j, w / total) for j, w in taps])
    return table


def resize(width, height, pixels, size):
    cols, rows = weights(width, size), weights(height, size)
    across = [[tuple(sum(row[j][c] * w for j, w in taps) for c in range(4)) for taps in cols] for row in pixels]
    out = []
    for taps in rows:
        line = bytearray()
        for x in range(size):
            r, g, b, a = (sum(across[j][x][c] * w for j, w in taps) for c in range(4))
            a = min(max(a, 0.0), 255.0)
            k = 255 / a if a > 0 else 0
            line += bytes(min(max(round(v * k), 0), 255) for v in (r, g, b)) + bytes([round(a)])
        out.append(line)
    return out


def write_png(path, size, rows):
    raw = b"".join(b"\x00" + bytes(line) for line in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    Path(path).write_bytes(
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def main():
    if len(sys.argv) < 4:
        raise SystemExit("usage: make_icons.py LOGO.png OUT_DIR SIZE...")
    logo, out_dir, sizes = sys.argv[1], Path(sys.argv[2]), [int(s) for s in sys.argv[3:]]
    width, height, pixels = read_png(logo)
    out_dir.mkdir(parents=True, exist_ok=True)
    for size in sizes:
        write_png(out_dir / f"icon-{size}.png", size, resize(width, height, pixels, size))


if __name__ == "__main__":
    main()
