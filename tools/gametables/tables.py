"""Reads and writes the game's table sources: resource ids, resource groups, atlas sub-images and
layout constants. Shared by generate.py (writes the C++ sources) and check_tables.py (compares the
tables with a design document)."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))


def _lines(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].rstrip()
            if line.strip():
                yield line


def read_resource_ids():
    """[(number, string id)] in number order."""
    ids = []
    for line in _lines("resource_ids.txt"):
        number, name = line.split()
        ids.append((int(number), name))
    return ids


def read_groups():
    """[{name, binder, members: [(kind, id)], unpackers: [name]}] in dispatch order."""
    groups = []
    for line in _lines("resource_groups.txt"):
        if not line.startswith(" "):
            name, binder = line.split()
            groups.append({"name": name, "binder": binder, "members": [], "unpackers": []})
            continue
        kind, value = line.split()
        if kind == "unpack":
            groups[-1]["unpackers"].append(value)
        else:
            groups[-1]["members"].append((kind, value))
    return groups


def read_atlases():
    """[{unpacker, atlas, group, images: [id]}] in table order."""
    atlases = []
    for line in _lines("atlas_images.txt"):
        if not line.startswith(" "):
            unpacker, atlas, group = line.split()
            atlases.append({"unpacker": unpacker, "atlas": atlas, "group": group, "images": []})
        else:
            atlases[-1]["images"].append(line.strip())
    return atlases


def read_layout():
    """[{section, name, count (None for a single value), values: [text], scaling}] in declaration
    order. scaling is "scaled", "unscaled" (left as stored), "kept" (an index, flag, count or tick
    duration, left as stored) or "sentinel" (an array whose -1 entries mean "none" and stay -1)."""
    entries = []
    section = ""
    for line in _lines("layout_constants.txt"):
        if line.startswith("["):
            section = line.strip("[]")
            continue
        words = line.split()
        head, scaling = words[0], "scaled"
        if words[-1] in ("unscaled", "kept", "sentinel"):
            scaling = words.pop()
        m = re.fullmatch(r"([A-Z0-9_]+)(?:\[(\d+)\])?", head)
        count = int(m.group(2)) if m.group(2) else None
        values = words[1:]
        entries.append({"section": section, "name": m.group(1), "count": count, "values": values,
                        "scaling": scaling})
    return entries


def is_float(value_text):
    return "." in value_text
