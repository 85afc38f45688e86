#!/usr/bin/env python3
"""Draws the heads-up map picture, assets/sprites/ui/map.png, from the play world's terrain.

The picture covers the world square -3250..3250 m on x and z (the map's
projection), north (+z) at the top: sea below sea level in blue, then the
splat's strongest ground (grass, sand, road, rock), shaded by height.
Only the standard library; the same terrain gives the same picture.

Usage: tools/mapgen.py [--root REPO] [--size 512]
"""
import argparse
import json
import os
import struct
import zlib

COLOURS = {"grass": (86, 128, 70), "sand": (214, 196, 150), "road": (70, 72, 78), "rock": (128, 118, 108)}
SEA = (52, 96, 150)


def read_png(path):
    """(width, height, channels, bit depth, rows of bytes), top row first; 8/16-bit grey or RGBA."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, w = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    bpp = channels * depth // 8
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(h):
        ft, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ft == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, channels, depth, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--size", type=int, default=512)
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    with open(os.path.join(root, "assets/content/world_layout.json")) as f:
        layout = json.load(f)
    t = layout["terrain"]
    layers = t["layers"]
    tdir = os.path.join(root, "assets/terrain")
    sw, sh, sc, _, splat = read_png(os.path.join(tdir, t["name"] + "_splat.png"))
    hw, hh, _, hdepth, heights = read_png(os.path.join(tdir, t["name"] + "_height.png"))
    lo, span = t["origin"][1], t["size"][1]
    sea = layout.get("seaLevel", 0.0)
    if isinstance(sea, dict):
        sea = sea.get("height", 0.0)
    lake = layout.get("lake")
    # Terrain rows run south to north; the picture's top row is the north edge.
    x0, z0 = t["origin"][0], t["origin"][2]
    size_x, size_z = t["size"][0], t["size"][2]
    n = args.size
    out = []
    for row in range(n):
        z = 3250.0 - (row + 0.5) * 6500.0 / n
        line = bytearray()
        for col in range(n):
            x = -3250.0 + (col + 0.5) * 6500.0 / n
            u, v = (x - x0) / size_x, (z - z0) / size_z
            if not (0.0 <= u <= 1.0 and 0.0 <= v <= 1.0):
                line += bytes(SEA)
                continue
            hi, hj = min(hw - 1, int(u * (hw - 1) + 0.5)), min(hh - 1, int(v * (hh - 1) + 0.5))
            if hdepth == 16:
                hv = struct.unpack(">H", heights[hj][hi * 2:hi * 2 + 2])[0] / 65535.0
            else:
                hv = heights[hj][hi] / 255.0
            height = lo + hv * span
            if height < sea or (lake and (x - lake["center"][0]) ** 2 + (z - lake["center"][1]) ** 2 < lake["radius"] ** 2):
                line += bytes(SEA)
                continue
            si, sj = min(sw - 1, int(u * (sw - 1) + 0.5)), min(sh - 1, int(v * (sh - 1) + 0.5))
            weights = splat[sj][si * sc:si * sc + sc]
            k = max(range(len(layers)), key=lambda i: weights[i])
            shade = 0.85 + 0.3 * min(1.0, max(0.0, (height - sea) / 300.0))
            line += bytes(min(255, int(c * shade)) for c in COLOURS.get(layers[k], (120, 120, 120)))
        out.append(bytes(line))
    path = os.path.join(root, "assets/sprites/ui/map.png")
    write_png(path, n, n, out)
    print("wrote", path)


if __name__ == "__main__":
    main()
