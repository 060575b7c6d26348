#!/usr/bin/env python3
"""Compares the game's table sources (resource ids, resource groups, atlas sub-images, layout
constants) with the design document that defines them, given as the first argument, and checks
that the committed C++ sources are what generate.py writes from the tables.

    tools/gametables/check_tables.py PATH/TO/DOCUMENT.md

Exits 0 when everything matches; otherwise prints each difference and exits 1. Without a
document argument only the generated sources are checked."""

import re
import sys

sys.dont_write_bytecode = True

import generate
import tables


def section(text, title):
    """The text of the top-level section whose heading ends with ': ' + title, up to the next one."""
    match = re.search(r"\n# [^\n]*: " + re.escape(title) + r"\n", text)
    if match is None:
        raise ValueError("no section titled " + title)
    start = match.start()
    end = text.find("\n# ", start + 1)
    return text[start:end if end >= 0 else len(text)]


def doc_resource_ids(part):
    body = part[part.index("Fonts (numbers"):part.index("**Interfaces**")]
    ids = []
    for line in body.splitlines():
        if line.startswith("- "):
            ids += [(int(n), s) for n, s in re.findall(r"(\d+) `([A-Z0-9_]+)`", line)]
    return ids


def doc_atlases(part):
    rows = re.findall(r"^\| `(Unpack\w+)` \| `(IMAGE_\w+)` \| \"(\w+)\" \| (\d+) \|", part, re.M)
    lists = {}
    for name, count, body in re.findall(r"^- `(Unpack\w+)` \((\d+)\): (.*)$", part, re.M):
        lists[name] = re.findall(r"`(IMAGE_\w+)`", body)
        assert len(lists[name]) == int(count), name
    rule = re.search(r"the six suffixes (.*?), in that order", part)
    suffixes = re.findall(r"\"(_\w+)\"", rule.group(1))
    atlases = []
    for unpacker, atlas, group, count in rows:
        images = lists.get(unpacker)
        if images is None:
            images = ["IMAGE_" + group + s for s in suffixes]
        assert len(images) == int(count), unpacker
        atlases.append({"unpacker": unpacker, "atlas": atlas, "group": group, "images": images})
    return atlases


def doc_groups(part):
    groups = []
    loading = re.search(r"Members of \"LoadingThread\", in binding order: (.*)$", part, re.M).group(1)
    fonts_text, sounds_text = loading.split("then every sound")
    for name, binder, members, unpackers in re.findall(
            r"^\| \"(\w+)\" \| `(\w+)` \| (.*?) \| (.*?) \|$", part, re.M):
        if name == "LoadingThread":
            member_list = [("font", f) for f in re.findall(r"`(FONT_\w+)`", fonts_text)]
            member_list += [("sound", s) for s in re.findall(r"`(SOUND_\w+)`", sounds_text)]
        else:
            member_list = re.findall(r"(font|image|atlas|sound) `(\w+)`", members)
        groups.append({"name": name, "binder": binder, "members": member_list,
                       "unpackers": re.findall(r"`(Unpack\w+)`", unpackers)})
    return groups


def doc_layout(part):
    entries = []
    for section_name, body in re.findall(r"^\*\*([^*\n]+)\.\*\* Read by[^\n]*\n\n([^\n]*)$", part, re.M):
        for item in body.rstrip(".").split("; "):
            m = re.fullmatch(r"`([A-Z0-9_]+)`(?: \[(\d+)\])? (.*?)( \(unscaled\))?", item.strip())
            assert m, item
            values = [v.strip() for v in m.group(3).split(",")]
            count = int(m.group(2)) if m.group(2) else None
            entries.append({"section": section_name, "name": m.group(1), "count": count,
                            "values": values, "scaling": "unscaled" if m.group(4) else "scaled"})
    return entries


def compare(label, ours, theirs, problems):
    if ours != theirs:
        for i, (a, b) in enumerate(zip(ours, theirs)):
            if a != b:
                problems.append(f"{label}: entry {i}: table has {a}, document has {b}")
                break
        if len(ours) != len(theirs):
            problems.append(f"{label}: table has {len(ours)} entries, document has {len(theirs)}")


def check_document(text, problems):
    ids = tables.read_resource_ids()
    compare("resource ids", ids, doc_resource_ids(section(text, "Resource ids")), problems)

    compare("atlases", tables.read_atlases(), doc_atlases(section(text, "Atlas sub-images")), problems)
    compare("groups", tables.read_groups(), doc_groups(section(text, "Resource groups and binding")), problems)

    ours = tables.read_layout()
    theirs = doc_layout(section(text, "Layout constant values"))
    # "kept" and "sentinel" mark our own decision to leave indices, flags, tick counts and -1
    # entries as stored; the document scales them. Everything else must agree exactly.
    as_documented = [dict(e, scaling="scaled" if e["scaling"] in ("kept", "sentinel") else e["scaling"])
                     for e in ours]
    compare("layout constants", as_documented, theirs, problems)


def check_generated(problems):
    for path, content in generate.outputs().items():
        with open(path, encoding="utf-8") as f:
            if f.read() != content:
                problems.append(f"{path} is not what generate.py writes; run generate.py")


def main(argv):
    problems = []
    check_generated(problems)
    if len(argv) > 1:
        with open(argv[1], encoding="utf-8") as f:
            check_document(f.read(), problems)
    for p in problems:
        print(p)
    if not problems:
        print("tables match")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
