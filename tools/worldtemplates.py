"""Writes the play world's placed objects as templates (used by tools/worldgen.py).

world/Terrain    the terrain object (render terrain + terrain collider, layer 9, tag "Terrain")
world/Water      the sea and the lake: trigger boxes on layer 4 with a flat surface plane each
world/Structures runway strip and jetties from the layout's "objects"
world/Spots      the parking spots of every kind, each with its visible root "All" and "SpawnCharacter"
world/Vehicles   the vehicle registry with one record object per model (assets/content/vehicles.json)
"""
import json
import math
import os
import re

TERRAIN_LAYER = 9
# How far the drawn sea runs past the world's edge: beyond the camera's far plane.
SEA_BEYOND = 6000
WATER_LAYER = 4

SPOT_CLASS = {
    "airplane": ("AirplaneSpawnOne", "AircraftID", 0),
    "heli": ("HelicopterSpawnOne", "HelicopterID", 200),
    "boat": ("BoatSpawnOne", "BoatID", 300),
    "car": ("CarSpawnOne", "CarID", 100),
    "basejump": ("BasejumpSpawnOne", None, None),
}

RECORD_CLASS = {
    "airplane": ("VehicleOneAirplane", "AircraftContainer"),
    "car": ("VehicleOneCar", "CarContainer"),
    "heli": ("VehicleOneHelicopter", "HeliContainer"),
    "boat": ("VehicleOneBoat", "BoatContainer"),
}

SPOT_MARK = {
    "airplane": [0.9, 0.9, 0.2, 1],
    "heli": [0.9, 0.3, 0.2, 1],
    "boat": [0.2, 0.6, 0.9, 1],
    "car": [0.2, 0.4, 0.9, 1],
    "basejump": [0.9, 0.5, 0.1, 1],
}


def r2(v):
    return round(float(v), 2)


def dump(path, obj):
    """Indented JSON with short lists of plain values kept on one line."""
    text = json.dumps(obj, indent=1)
    text = re.sub(r"\[\s*([^\[\]{}]*?)\s*\]",
                  lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]"
                  if m.group(1).strip() else "[]", text)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text + "\n")


def terrain(layout):
    t = layout["terrain"]
    name = t["name"]
    return {
        "name": "Terrain", "tag": "Terrain", "layer": TERRAIN_LAYER, "position": t["origin"],
        "components": [
            {"class": "Terrain", "heightmap": "terrain/%s_height.png" % name,
             "splatmap": "terrain/%s_splat.png" % name, "size": t["size"], "terrainLayers": t["layers"]},
            {"class": "TerrainCollider"},
        ],
    }


def water_volume(name, center, size, level, colour, drawn=None):
    """A trigger box whose top is the water surface, with a flat plane drawn at the surface.

    `drawn` widens the drawn plane past the box (the sea runs on to the horizon)."""
    depth = size[1]
    drawn = drawn or (size[0], size[2])
    return {
        "name": name, "layer": WATER_LAYER, "position": [r2(center[0]), r2(level - depth / 2), r2(center[1])],
        "components": [{"class": "BoxCollider", "isTrigger": True, "size": [r2(size[0]), r2(depth), r2(size[2])]}],
        "children": [{
            "name": "Surface", "layer": WATER_LAYER, "position": [0, r2(depth / 2), 0],
            "components": [{"class": "MeshRenderer", "mesh": "Plane", "size": [r2(drawn[0]), 0, r2(drawn[1])],
                            "material": {"color": colour, "renderQueue": 3000}}],
        }],
    }


def water(layout):
    t = layout["terrain"]
    sx, sz = t["size"][0], t["size"][2]
    cx, cz = t["origin"][0] + sx / 2, t["origin"][2] + sz / 2
    sea_depth = layout["coast"]["seabedDepth"] + 10
    lake = layout["lake"]
    d = 2 * lake["radius"] + 40
    return {
        "name": "Water",
        "children": [
            water_volume("Sea", (cx, cz), (sx, sea_depth, sz), layout["seaLevel"], [0.1, 0.3, 0.5, 0.85],
                         drawn=(sx + 2 * SEA_BEYOND, sz + 2 * SEA_BEYOND)),
            water_volume("Lake", lake["center"], (d, lake["depth"] + 6, d), lake["level"], [0.15, 0.4, 0.5, 0.85]),
        ],
    }


def structures(layout):
    children = []
    for o in layout["objects"]:
        x0, z0, x1, z1 = o["rect"]
        thick = 0.4 if o["kind"] == "runway" else 1.0
        size = [r2(x1 - x0), thick, r2(z1 - z0)]
        colour = [0.2, 0.2, 0.22, 1] if o["kind"] == "runway" else [0.45, 0.33, 0.2, 1]
        entry = {
            "name": o["name"], "layer": o.get("layer", 15),
            "position": [r2((x0 + x1) / 2), r2(o["height"] - thick / 2 + 0.05), r2((z0 + z1) / 2)],
            "components": [
                {"class": "BoxCollider", "size": size},
                {"class": "MeshRenderer", "mesh": "Box", "size": size, "material": {"color": colour}},
            ],
        }
        if "tag" in o:
            entry["tag"] = o["tag"]
        children.append(entry)
    return {"name": "Structures", "children": children}


def spot_height(layout, spot, height_at):
    x, z = spot["at"]
    if spot.get("onWater") == "sea":
        return layout["seaLevel"]
    if spot.get("onWater") == "lake":
        return layout["lake"]["level"]
    return height_at(x, z)


HELIPAD_SIZE = [14, 0.4, 14]


def helipad():
    """A paved pad under a helicopter spot, its top flush with the spot so the officer walks on;
    outside "All" so it stays."""
    return {
        "name": "Helipad", "layer": 15, "position": [0, -0.17, 0],
        "components": [
            {"class": "BoxCollider", "size": HELIPAD_SIZE},
            {"class": "MeshRenderer", "mesh": "Box", "size": HELIPAD_SIZE, "material": {"color": [0.3, 0.3, 0.32, 1]}},
        ],
        "children": [{
            "name": "H", "position": [0, 0.205, 0],
            "components": [{"class": "MeshRenderer", "mesh": "Plane", "size": [4, 0, 6],
                            "material": {"color": [0.95, 0.95, 0.95, 1], "renderQueue": 2450}}],
        }],
    }


def spots(layout, height_at):
    children = []
    for s in layout["spots"]:
        cls, id_field, default_id = SPOT_CLASS[s["kind"]]
        x, z = s["at"]
        y = spot_height(layout, s, height_at)
        c = s.get("character", s["at"])
        if len(c) == 3:
            cx, cy, cz = c
        else:
            cx, cz = c
            cy = height_at(cx, cz)
        # SpawnCharacter is a child: store its offset in the spot's own frame.
        yaw = math.radians(s["yaw"])
        dx, dz = cx - x, cz - z
        lx = dx * math.cos(yaw) - dz * math.sin(yaw)
        lz = dx * math.sin(yaw) + dz * math.cos(yaw)
        comp = {"class": cls, "AllGO": "%s/All" % s["name"],
                "SpawnCharacter": "%s/SpawnCharacter" % s["name"]}
        if id_field:
            comp[id_field] = s.get("id", default_id)
        if s["kind"] == "airplane":
            comp["IsWaterMission"] = bool(s.get("water", False))
        comp.update(s.get("fields", {}))
        children.append({
            "name": s["name"], "position": [r2(x), r2(y), r2(z)], "rotation": [0, s["yaw"], 0],
            "components": [comp] + s.get("extraComponents", []),
            "children": [
                {"name": "All", "children": [{
                    "name": "Mark",
                    "components": [{"class": "MeshRenderer", "mesh": "Cylinder", "size": [6, 0.05, 6],
                                    "material": {"color": SPOT_MARK[s["kind"]]}}],
                }]},
                {"name": "SpawnCharacter", "position": [r2(lx), r2(cy - y), r2(lz)]},
            ] + ([helipad()] if s["kind"] == "heli" else []),
        })
    return {"name": "Spots", "children": children}


def vehicles(content):
    containers = []
    comp = {"class": "VehicleManager"}
    for kind, data in content["kinds"].items():
        cls, field = RECORD_CLASS[kind]
        comp[field] = data["container"]
        records = []
        for r in data["records"]:
            rc = {"class": cls, "Id": r["id"], "Name": r["name"], "PrefabGO": r["template"],
                  "UnlockType": r["unlockType"], "UnlockValue": r["unlockValue"], "Screenshot": r["screenshot"]}
            if "isWater" in r:
                rc["isWater"] = r["isWater"]
            records.append({"name": "%d_%s" % (r["id"], r["name"].replace(" ", "")), "components": [rc]})
        containers.append({"name": data["container"], "children": records})
    return {"name": "VehicleManager", "components": [comp], "children": containers}


def write_all(root, layout, world, height_at):
    tdir = os.path.join(root, "assets/templates/world")
    dump(os.path.join(tdir, "Terrain.json"), terrain(layout))
    dump(os.path.join(tdir, "Water.json"), water(layout))
    dump(os.path.join(tdir, "Structures.json"), structures(layout))
    dump(os.path.join(tdir, "Spots.json"), spots(layout, height_at))
    with open(os.path.join(root, "assets/content/vehicles.json")) as f:
        content = json.load(f)
    dump(os.path.join(tdir, "Vehicles.json"), vehicles(content))
