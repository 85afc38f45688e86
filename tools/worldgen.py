#!/usr/bin/env python3
"""Builds the play world's terrain and its placed objects from assets/content/world_layout.json.

Writes:
  assets/terrain/<name>_height.png   16-bit greyscale, 0..65535 -> origin.y .. origin.y + size.y
  assets/terrain/<name>_splat.png    8-bit RGBA weights: grass, sand, road, rock (sum 255)
  assets/templates/world/Terrain.json, Water.json, Spots.json, Vehicles.json
Row 0 of both pictures is the south edge (z = origin.z), column 0 the west edge (x = origin.x).
Only the standard library; the output is the same on every run for the same layout.

Usage: tools/worldgen.py [--root REPO]
"""
import argparse
import json
import math
import os
import random
import struct
import zlib


def write_png(path, width, height, channels, bit_depth, rows):
    """rows: list of bytes objects, one per picture row (top row first)."""
    colour_type = {1: 0, 4: 6}[channels]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", ihdr))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 1.0 if x >= e1 else 0.0
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


class ValueNoise:
    def __init__(self, seed, cells=64):
        rnd = random.Random(seed)
        self.cells = cells
        self.grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, u, v):
        n = self.cells
        x0, y0 = math.floor(u), math.floor(v)
        tx, ty = u - x0, v - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        g = self.grid
        a, b = g[y0 % n][x0 % n], g[y0 % n][(x0 + 1) % n]
        c, d = g[(y0 + 1) % n][x0 % n], g[(y0 + 1) % n][(x0 + 1) % n]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    def fbm(self, x, z, scale, octaves):
        total, amp, norm, freq = 0.0, 1.0, 0.0, 1.0 / scale
        for i in range(octaves):
            total += amp * self.at(x * freq + 17.3 * i, z * freq - 9.1 * i)
            norm += amp
            amp *= 0.5
            freq *= 2.0
        return total / norm


def waves(base, ws, t):
    return base + sum(a * math.sin(t / length + phase) for a, length, phase in ws)


def rect_distance(rect, x, z):
    """0 inside the rectangle [x0, z0, x1, z1], else the distance to it."""
    x0, z0, x1, z1 = rect
    dx = max(x0 - x, 0.0, x - x1)
    dz = max(z0 - z, 0.0, z - z1)
    return math.hypot(dx, dz)


def catmull_rom_loop(points, step):
    """Samples a closed Catmull-Rom curve through `points` about every `step` metres."""
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        seg = math.dist(p1, p2)
        k = max(2, int(seg / step))
        for s in range(k):
            t = s / k
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[c] + (-p0[c] + p2[c]) * t + (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2 +
                       (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t3) for c in range(2)))
    return out


class World:
    def __init__(self, layout):
        self.L = layout
        t = layout["terrain"]
        self.size = t["size"]
        self.origin = t["origin"]
        self.noise = ValueNoise(t["seed"])
        self.noise2 = ValueNoise(t["seed"] + 1)
        self.road_points = []
        self.road_heights = []

    # Height before the road is cut in.
    def natural_height(self, x, z):
        L, t = self.L, self.L["terrain"]
        coast = L["coast"]
        d_south = z - waves(coast["south"]["z"], coast["south"]["waves"], x)
        d_west = x - waves(coast["west"]["x"], coast["west"]["waves"], z)
        d = min(d_south, d_west)
        sea = L["seaLevel"]
        if d < 0:
            h = sea - 1.5 - coast["seabedDepth"] * smoothstep(0, coast["seabedSlope"], -d)
        else:
            hills = t["hills"]
            n = self.noise.fbm(x, z, hills["scale"], hills["octaves"])
            inland = smoothstep(0, 900, d)
            h = sea + 1.0 + 3.5 * smoothstep(0, coast["beach"], d) + hills["amplitude"] * n * inland
            m = t["mountains"]
            reach = max(z, 0.55 * (x + z))
            h += m["height"] * smoothstep(m["from"], m["to"], reach) * (0.55 + 0.45 * self.noise2.fbm(x, z, 700, 3))
        lake = L["lake"]
        ld = math.dist((x, z), lake["center"]) - lake["radius"]
        if ld < lake["margin"]:
            basin = lake["level"] - lake["depth"] * smoothstep(0, 120, -ld)
            shore = lake["shore"] if ld > 0 else basin
            w = 1.0 - smoothstep(0, lake["margin"], ld)
            h = h * (1 - w) + shore * w
        for f in L["flats"]:
            dist = rect_distance(f["rect"], x, z)
            if dist < f["margin"]:
                w = 1.0 - smoothstep(0, f["margin"], dist)
                h = h * (1 - w) + f["height"] * w
        for b in L["basins"]:
            if rect_distance(b["rect"], x, z) == 0.0:
                h = min(h, b["height"])
        return h

    def build_road(self):
        r = self.L["road"]
        pts = catmull_rom_loop(r["loop"], 4.0)
        raw = [self.natural_height(x, z) for x, z in pts]
        # Moving average along the loop so the road climbs gently.
        half = max(1, int(r["smoothing"] / 4.0 / 2))
        n = len(raw)
        pref = [0.0]
        for v in raw + raw + raw:
            pref.append(pref[-1] + v)
        smooth = [(pref[n + i + half + 1] - pref[n + i - half]) / (2 * half + 1) for i in range(n)]
        self.road_points = pts
        self.road_heights = [max(r["minHeight"], h) for h in smooth]

    def road_field(self, res):
        """Per grid cell: (distance to the road centre, road height) within the blend band, else None."""
        r = self.L["road"]
        reach = r["width"] / 2 + r["blend"]
        cell = self.size[0] / (res - 1)
        best = {}
        k = int(math.ceil(reach / cell))
        for (px, pz), ph in zip(self.road_points, self.road_heights):
            ci = (px - self.origin[0]) / cell
            cj = (pz - self.origin[2]) / cell
            for j in range(int(cj) - k, int(cj) + k + 2):
                if j < 0 or j >= res:
                    continue
                wz = self.origin[2] + j * cell
                for i in range(int(ci) - k, int(ci) + k + 2):
                    if i < 0 or i >= res:
                        continue
                    wx = self.origin[0] + i * cell
                    dd = math.hypot(wx - px, wz - pz)
                    if dd <= reach:
                        key = j * res + i
                        old = best.get(key)
                        if old is None or dd < old[0]:
                            best[key] = (dd, ph)
        return best

    def heights(self, res):
        cell = self.size[0] / (res - 1)
        road = self.road_field(res)
        r = self.L["road"]
        out = [0.0] * (res * res)
        for j in range(res):
            z = self.origin[2] + j * cell
            for i in range(res):
                x = self.origin[0] + i * cell
                h = self.natural_height(x, z)
                rd = road.get(j * res + i)
                if rd is not None:
                    w = 1.0 - smoothstep(r["width"] / 2, r["width"] / 2 + r["blend"], rd[0])
                    h = h * (1 - w) + rd[1] * w
                out[j * res + i] = h
        return out


def sample(heights, res, world, x, z):
    cell = world.size[0] / (res - 1)
    fx = min(max((x - world.origin[0]) / cell, 0.0), res - 1.0)
    fz = min(max((z - world.origin[2]) / cell, 0.0), res - 1.0)
    i0, j0 = min(int(fx), res - 2), min(int(fz), res - 2)
    tx, tz = fx - i0, fz - j0
    h = heights
    a, b = h[j0 * res + i0], h[j0 * res + i0 + 1]
    c, d = h[(j0 + 1) * res + i0], h[(j0 + 1) * res + i0 + 1]
    return (a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz


def splat(world, heights, hres, res):
    t = world.L["terrain"]
    cell = world.size[0] / (res - 1)
    road = world.road_field(res)
    half = world.L["road"]["width"] / 2
    paved = [p["rect"] for p in world.L["paved"]]
    rows = []
    for j in range(res):
        z = world.origin[2] + j * cell
        row = bytearray()
        for i in range(res):
            x = world.origin[0] + i * cell
            h = sample(heights, hres, world, x, z)
            hx = sample(heights, hres, world, x + cell, z) - sample(heights, hres, world, x - cell, z)
            hz = sample(heights, hres, world, x, z + cell) - sample(heights, hres, world, x, z - cell)
            slope = math.hypot(hx, hz) / (2 * cell)
            rock = max(smoothstep(t["rockSlope"] * 0.7, t["rockSlope"], slope),
                       smoothstep(t["rockHeight"] - 40, t["rockHeight"], h))
            sand = 1.0 - smoothstep(t["sandHeight"] - 1.5, t["sandHeight"] + 1.5, h)
            lake = world.L["lake"]
            if math.dist((x, z), lake["center"]) < lake["radius"] + 25:
                sand = max(sand, 1.0)
            paving = 0.0
            rd = road.get(j * res + i)
            if rd is not None:
                paving = 1.0 - smoothstep(half - 1.5, half + 1.5, rd[0])
            for rect in paved:
                if rect_distance(rect, x, z) <= 0.0:
                    paving = 1.0
            w_road = paving
            w_rock = (1 - w_road) * rock
            w_sand = (1 - w_road - w_rock) * sand
            w_grass = max(0.0, 1 - w_road - w_rock - w_sand)
            ws = [w_grass, w_sand, w_road, w_rock]
            q = [int(round(v * 255)) for v in ws]
            q[0] += 255 - sum(q)
            row += bytes(q)
        rows.append(bytes(row))
    return rows


def to_png16_rows(heights, res, world):
    lo, span = world.origin[1], world.size[1]
    rows = []
    for j in range(res):
        vals = []
        for i in range(res):
            v = (heights[j * res + i] - lo) / span
            vals.append(int(round(min(max(v, 0.0), 1.0) * 65535)))
        rows.append(struct.pack(">%dH" % res, *vals))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    with open(os.path.join(root, "assets/content/world_layout.json")) as f:
        layout = json.load(f)
    world = World(layout)
    world.build_road()
    t = layout["terrain"]
    hres, sres = t["heightResolution"], t["splatResolution"]
    heights = world.heights(hres)
    tdir = os.path.join(root, "assets/terrain")
    os.makedirs(tdir, exist_ok=True)
    write_png(os.path.join(tdir, t["name"] + "_height.png"), hres, hres, 1, 16, to_png16_rows(heights, hres, world))
    write_png(os.path.join(tdir, t["name"] + "_splat.png"), sres, sres, 4, 8, splat(world, heights, hres, sres))

    import worldtemplates  # noqa: E402  (next to this script)
    worldtemplates.write_all(root, layout, world, lambda x, z: sample(heights, hres, world, x, z))
    print("world written: %dx%d heights, %dx%d splat, %d road samples" % (hres, hres, sres, sres,
                                                                          len(world.road_points)))


if __name__ == "__main__":
    main()
