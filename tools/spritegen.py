"""Draws the on-screen control pictures into assets/sprites/controls/ and hud/ (PNG, RGBA).

Each picture is a flat pictogram made of a few shapes given as signed distance
functions and anti-aliased over one pixel: white symbols on a dark rounded
tile; "_on" tiles are lit (orange), "_disabled" ones faded. The controls'
images draw them untinted (white colour in the templates).

Run: python3 tools/spritegen.py   (no third-party modules needed)
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "controls")
OUT_HUD = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "hud")
OUT_UI = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "ui")

TILE_OFF = (0.10, 0.13, 0.20, 0.78)
TILE_ON = (0.95, 0.55, 0.10, 0.92)
TILE_DISABLED = (0.25, 0.25, 0.28, 0.55)
WHITE = (1.0, 1.0, 1.0, 1.0)
PAD = (0.10, 0.13, 0.20, 0.45)
RIM = (1.0, 1.0, 1.0, 0.55)


def write_png(path, w, h, pixels):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixels[y * w + x])
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# Shapes: functions of (x, y) in units where the picture spans -1..1 on its
# shorter side (y up), returning the signed distance (negative inside).
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0):
    def f(x, y):
        dx, dy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius
    return f


def segment(ax, ay, bx, by, width):
    def f(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return f


def polygon(points):
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            d = min(d, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -d if inside else d
    return f


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def render(w, h, layers):
    """layers: (shape, colour) painted in order over a transparent picture."""
    s = min(w, h) / 2.0
    px = 1.0 / s
    out = []
    for j in range(h):
        for i in range(w):
            x, y = (i + 0.5 - w / 2) / s, (h / 2 - j - 0.5) / s
            r = g = b = a = 0.0
            for shape, col in layers:
                cov = max(0.0, min(1.0, 0.5 - shape(x, y) / px)) * col[3]
                if cov <= 0.0:
                    continue
                na = cov + a * (1 - cov)
                r = (col[0] * cov + r * a * (1 - cov)) / na
                g = (col[1] * cov + g * a * (1 - cov)) / na
                b = (col[2] * cov + b * a * (1 - cov)) / na
                a = na
            out.append(bytes(int(max(0.0, min(1.0, v)) * 255 + 0.5) for v in (r, g, b, a)))
    return out


def tile(symbol, state="off", size=96):
    colour = {"off": TILE_OFF, "on": TILE_ON, "disabled": TILE_DISABLED}[state]
    fg = WHITE if state != "disabled" else (0.75, 0.75, 0.78, 0.8)
    return size, size, [(box(0, 0, 0.96, 0.96, 0.22), colour)] + [(shape, fg) for shape in symbol]


def arrow_up(cx, cy, length, width):
    head = polygon([(cx - width * 1.6, cy + length / 2 - width * 1.6), (cx + width * 1.6, cy + length / 2 - width * 1.6),
                    (cx, cy + length / 2 + width * 0.6)])
    return union(segment(cx, cy - length / 2, cx, cy + length / 2 - width, width), head)


def arrow_down(cx, cy, length, width):
    a = arrow_up(cx, -cy, length, width)
    return lambda x, y: a(x, -y)


SYMBOLS = {
    # Jump: a figure's head above an upward arrow.
    "jump": [circle(0, 0.48, 0.16), arrow_up(0, -0.15, 0.8, 0.14)],
    # Paraglider: a canopy arc with lines down to the pilot.
    "paraglider": [minus(circle(0, -0.1, 0.75), union(circle(0, -0.3, 0.72), box(0, -0.6, 1, 0.5))),
                   segment(-0.6, 0.2, 0, -0.55, 0.06), segment(0.6, 0.2, 0, -0.55, 0.06),
                   segment(0, 0.4, 0, -0.55, 0.06), circle(0, -0.62, 0.12)],
    # Landing gear: a wheel on its strut; down arrow when out, up arrow when in.
    "gear_down": [ring(0, -0.3, 0.32, 0.14), circle(0, -0.3, 0.08), segment(0, 0.05, 0, 0.75, 0.12),
                  arrow_down(0.55, 0.2, 0.6, 0.1)],
    "gear_up": [ring(0, -0.3, 0.32, 0.14), circle(0, -0.3, 0.08), segment(0, 0.05, 0, 0.75, 0.12),
                arrow_up(0.55, 0.2, 0.6, 0.1)],
    # Engine: the power sign.
    "engine": [minus(ring(0, -0.05, 0.5, 0.14), box(0, 0.45, 0.2, 0.4)), segment(0, 0.05, 0, 0.7, 0.14)],
    # Drop a load: a down arrow onto a crate.
    "drop": [arrow_down(0, 0.35, 0.7, 0.13), minus(box(0, -0.5, 0.5, 0.25, 0.04), box(0, -0.5, 0.38, 0.13))],
    # Cargo magnet: a horseshoe.
    "magnet": [minus(minus(circle(0, 0.05, 0.62), circle(0, 0.05, 0.32)), box(0, 0.6, 0.8, 0.55)),
               box(-0.47, 0.35, 0.15, 0.3), box(0.47, 0.35, 0.15, 0.3)],
    # Water bucket: a drop.
    "water": [union(circle(0, -0.2, 0.45), polygon([(-0.39, -0.02), (0.39, -0.02), (0, 0.75)]))],
    # Fire: a flame.
    "fire": [minus(union(circle(0, -0.3, 0.42), polygon([(-0.41, -0.2), (0.41, -0.2), (0.1, 0.8), (-0.05, 0.35)])),
                   union(circle(0, -0.42, 0.2), polygon([(-0.19, -0.38), (0.19, -0.38), (0, 0.05)])))],
    # Nitro: a lightning bolt.
    "nitro": [polygon([(0.1, 0.8), (-0.45, -0.05), (-0.05, -0.05), (-0.2, -0.8), (0.45, 0.1), (0.05, 0.1)])],
}


def camera_symbol(view):
    """A camera body with its lens; dots under it count the view (1..4)."""
    dots = [circle(-0.3 + 0.2 * k, -0.62, 0.07) for k in range(view + 1)]
    body = minus(box(0, 0.1, 0.6, 0.36, 0.08), circle(0, 0.1, 0.26))
    return [body, circle(0, 0.1, 0.15), box(-0.3, 0.52, 0.14, 0.08)] + dots


def pictures():
    out = {}
    for name, state_names in (("jump", ("off", "on")), ("paraglider", ("off", "on")), ("engine", ("off", "on")),
                              ("magnet", ("off", "on")), ("water", ("off", "on")), ("fire", ("off", "on")),
                              ("nitro", ("off", "on"))):
        for st in state_names:
            out["%s_%s" % (name, st)] = tile(SYMBOLS[name], st)
    out["action_drop_off"] = tile(SYMBOLS["drop"], "off")
    out["action_drop_on"] = tile(SYMBOLS["drop"], "on")
    out["gear_on"] = tile(SYMBOLS["gear_down"], "on")
    out["gear_off"] = tile(SYMBOLS["gear_up"], "off")
    out["gear_disabled"] = tile(SYMBOLS["gear_down"], "disabled")
    for v in range(4):
        out["view_%d" % v] = tile(camera_symbol(v), "off")
    # Stick pad and knob.
    out["stick_area"] = (128, 128, [(circle(0, 0, 0.98), PAD), (ring(0, 0, 0.93, 0.05), RIM),
                                    (segment(-0.25, 0, 0.25, 0, 0.03), RIM), (segment(0, -0.25, 0, 0.25, 0.03), RIM)])
    out["stick_knob"] = (96, 96, [(circle(0, 0, 0.96), (0.85, 0.87, 0.92, 0.95)), (ring(0, 0, 0.6, 0.08),
                                                                                    (0.45, 0.5, 0.6, 1.0))])
    # Throttle: a slot with ticks, "+" at the top and "-" at the bottom (120 x 300 on screen).
    throttle = [(box(0, 0, 0.96, 2.46, 0.2), PAD), (box(0, 0, 0.08, 2.0), RIM),
                (segment(-0.3, 2.2, 0.3, 2.2, 0.1), WHITE), (segment(0, 1.9, 0, 2.5, 0.1), WHITE),
                (segment(-0.3, -2.25, 0.3, -2.25, 0.1), WHITE)]
    throttle += [(segment(-0.55, -1.8 + 0.6 * k, -0.25, -1.8 + 0.6 * k, 0.04), RIM) for k in range(7)]
    out["throttle_area"] = (48, 120, throttle)
    out["throttle_knob"] = (110, 50, [(box(0, 0, 2.15, 0.92, 0.25), (0.85, 0.87, 0.92, 0.95))] +
                            [(segment(-0.9 + 0.6 * k, -0.45, -0.9 + 0.6 * k, 0.45, 0.1), (0.45, 0.5, 0.6, 1))
                             for k in range(4)])
    # Helicopter collective and side slide: a pad with arrows on both axes (240 x 300).
    out["collective_area"] = (96, 120, [(box(0, 0, 0.96, 1.21, 0.15), PAD), (segment(0, -0.9, 0, 0.9, 0.05), RIM),
                                        (segment(-0.7, 0, 0.7, 0, 0.05), RIM),
                                        (arrow_up(0, 0.95, 0.3, 0.08), WHITE), (arrow_down(0, -0.95, 0.3, 0.08), WHITE)])
    out["collective_knob"] = out["stick_knob"]
    # Car steering buttons: a left and a right arrow (380 x 180).
    left = polygon([(-1.9, 0), (-1.1, 0.6), (-1.1, -0.6)])
    right = polygon([(1.9, 0), (1.1, 0.6), (1.1, -0.6)])
    out["steer_buttons"] = (152, 72, [(box(-1.05, 0, 1.0, 0.96, 0.2), PAD), (box(1.05, 0, 1.0, 0.96, 0.2), PAD),
                                      (left, WHITE), (right, WHITE)])
    # Gas pedal (170 x 300): a ribbed pedal.
    out["gas_pedal"] = (68, 120, [(box(0, 0, 0.96, 1.72, 0.25), PAD), (box(0, -0.1, 0.6, 1.3, 0.15), RIM)] +
                        [(segment(-0.4, -1.0 + 0.4 * k, 0.4, -1.0 + 0.4 * k, 0.08), WHITE) for k in range(6)])
    # Steering wheel: a rim with three spokes.
    out["steering_wheel"] = (128, 128, [(ring(0, 0, 0.85, 0.16), WHITE), (circle(0, 0, 0.2), WHITE),
                                        (segment(-0.8, 0.05, 0.8, 0.05, 0.12), WHITE), (segment(0, 0, 0, -0.8, 0.12), WHITE)])
    return out


def hud_pictures():
    # The time-of-day clock beside the pause button: a dial with two hands.
    return {"clock": tile([ring(0, 0, 0.62, 0.12), segment(0, 0, 0, 0.45, 0.12), segment(0, 0, 0.33, -0.12, 0.12)],
                          "off")}


def pause_pictures():
    # The pause menu's steering choices, lit when chosen: a tilted phone,
    # a pair of arrow buttons, a wheel.
    phone = [minus(box(0, 0, 0.32, 0.6, 0.08), box(0, 0.02, 0.24, 0.48)), circle(0, -0.53, 0.04),
             segment(-0.62, -0.35, -0.45, 0.3, 0.06), segment(0.62, 0.35, 0.45, -0.3, 0.06)]
    arrows = [polygon([(-0.75, 0), (-0.2, 0.4), (-0.2, -0.4)]), polygon([(0.75, 0), (0.2, 0.4), (0.2, -0.4)])]
    wheel = [ring(0, 0, 0.6, 0.12), circle(0, 0, 0.14), segment(-0.58, 0.04, 0.58, 0.04, 0.09),
             segment(0, 0, 0, -0.58, 0.09)]
    out = {}
    for name, symbol in (("ctrl_gyro", phone), ("ctrl_buttons", arrows), ("ctrl_wheel", wheel)):
        out[name + "_on"] = tile(symbol, "on")
        out[name + "_off"] = tile(symbol, "off")
    # The map's player marker and the compass arrow: arrows pointing up; the
    # destination: a ring with a dot; the compass mode dots.
    arrow = polygon([(0, 0.9), (0.6, -0.7), (0, -0.35), (-0.6, -0.7)])
    out["map_player"] = (48, 48, [(arrow, (0.95, 0.55, 0.10, 1.0)), (ring(0, 0.02, 0.0, 0.0), WHITE)])
    out["compass_arrow"] = (64, 64, [(arrow, (0.95, 0.55, 0.10, 1.0))])
    out["map_dest"] = (40, 40, [(ring(0, 0, 0.7, 0.22), (0.95, 0.2, 0.15, 1.0)), (circle(0, 0, 0.22), WHITE)])
    out["dot_on"] = (24, 24, [(circle(0, 0, 0.8), (0.95, 0.55, 0.10, 1.0))])
    out["dot_off"] = (24, 24, [(circle(0, 0, 0.8), (1.0, 1.0, 1.0, 0.35))])
    # Mission gauge icons; the "pas" ones crossed out. Bars: red and blue.
    smile = minus(ring(0, -0.05, 0.42, 0.1), box(0, 0.25, 0.6, 0.35))
    frown = minus(ring(0, -0.6, 0.42, 0.1), box(0, -0.9, 0.6, 0.35))
    face = [ring(0, 0, 0.8, 0.1), circle(-0.28, 0.25, 0.1), circle(0.28, 0.25, 0.1)]
    gauges = {
        "content": face + [smile],
        "distance": [segment(-0.55, 0, 0.55, 0, 0.08), polygon([(-0.8, 0), (-0.45, 0.3), (-0.45, -0.3)]),
                     polygon([(0.8, 0), (0.45, 0.3), (0.45, -0.3)])],
        "nearground": [arrow_down(0, 0.25, 0.8, 0.1), segment(-0.7, -0.65, 0.7, -0.65, 0.09)],
        "speed": [minus(ring(0, -0.15, 0.7, 0.1), box(0, -0.75, 0.9, 0.45)), segment(0, -0.15, 0.4, 0.35, 0.09),
                  circle(0, -0.15, 0.12)],
        "water": SYMBOLS["water"],
    }
    for name, symbol in gauges.items():
        out["gauge_" + name] = tile(symbol, "off", 64)
    out["gauge_pascontent"] = tile(face + [frown], "off", 64)
    for name in ("distance", "nearground"):
        out["gauge_pas" + name] = tile(gauges[name] + [segment(-0.7, -0.7, 0.7, 0.7, 0.09)], "off", 64)
    out["jauge_red"] = (140, 12, [(box(0, 0, 0.98, 0.075, 0.04), (0.8, 0.18, 0.15, 0.9))])
    out["jauge_blue"] = (140, 12, [(box(0, 0, 0.98, 0.075, 0.04), (0.15, 0.4, 0.85, 0.9))])
    return out


def main():
    for folder, pics in ((OUT, pictures()), (OUT_HUD, hud_pictures()), (OUT_UI, pause_pictures())):
        for name, (w, h, layers) in sorted(pics.items()):
            write_png(os.path.join(folder, name + ".png"), w, h, render(w, h, layers))
            print("wrote", name)


if __name__ == "__main__":
    main()
