#!/usr/bin/env python3
"""Checks the test build's units of several source files (CMake's unity build): no two files of
one unit may define a function of internal linkage (in an unnamed namespace, or static at
namespace scope) under one name. Compiled apart, each file calls its own; compiled together, a
call in the later file may silently take the earlier file's overload. A name defined twice with
the same parameters, or a constant or type defined twice, fails to compile and needs no check;
nor does one in another named namespace, which the inner one hides.
Exits 1 naming the files and the function; the cure is to rename one, or to list one file in
cmake/unity-apart.txt.
    tests/tools/unity-names.py BUILD_DIR"""
import collections
import os
import re
import sys


def strip(text):
    """The text with comments, string and character literals emptied; line breaks kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            close = ")" + m.group(1) + '"'
            j = text.find(close, i)
            out.append('""')
            i = n if j < 0 else j + len(close)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


NAME_BEFORE_PARAMETERS = re.compile(r"(?:^|[\s*&>])([A-Za-z_]\w*)\s*$")


def function_name(head):
    """The name a function definition's head (the text before its body's brace) defines, or
    None when the head is no function's (a variable's initialiser, a member's definition)."""
    depth, cut = 0, None
    for i, ch in enumerate(head):
        if ch == "(":
            if depth == 0 and cut is None:
                cut = i
            depth += 1
        elif ch == ")":
            depth -= 1
    if cut is None or "=" in head[:cut]:
        return None
    words = head[:cut].split()
    if not words or "::" in words[-1]:
        return None
    m = NAME_BEFORE_PARAMETERS.search(head[:cut])
    return m.group(1) if m else None


def internal_functions(path):
    """The functions of internal linkage that the source file defines, each as the named
    namespaces around it and its name ("Veze::Draw")."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"^\s*#.*$", "", strip(f.read()), flags=re.M)
    stack, start, names = [], 0, set()
    for m in re.finditer(r"[{};]", text):
        head = " ".join(text[start:m.start()].split())
        start = m.end()
        if m.group() == ";":
            continue
        if m.group() == "}":
            if stack:
                stack.pop()
            continue
        at_namespace_scope = all(kind != "other" for kind in stack)
        if re.fullmatch(r"(inline )?namespace", head):
            stack.append("unnamed")
            continue
        named = re.fullmatch(r"(inline )?namespace ([\w:]+)", head)
        if named:
            stack.append(named.group(2))
            continue
        if head.startswith('extern ""'):
            stack.append("")
            continue
        stack.append("other")
        if not at_namespace_scope or re.match(r"(template ?<.*> ?)?(struct|class|union|enum)\b", head):
            continue
        name = function_name(head)
        # Test macros and the test framework's printers are not the file's own functions.
        if not name or re.fullmatch(r"[A-Z0-9_]+", name) or name == "PrintTo":
            continue
        if "unnamed" in stack[:-1] or re.match(r"(template ?<.*> ?)?((inline|constexpr) )*static\b", head):
            names.add("::".join([k for k in stack[:-1] if k not in ("", "unnamed")] + [name]))
    return names


def main(build):
    # The units the build compiles now (a unit of an earlier configuration may be left behind).
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        compiled = set(re.findall(r"CMakeFiles/[^ /]+\.dir/Unity/unity_\w+\.cxx(?=[ :\n])", f.read()))
    units = [os.path.join(build, unit) for unit in sorted(compiled)]
    if not units:
        print(f"no unity units under {build}")
        return 1
    status = 0
    for unit in sorted(units):
        with open(unit, encoding="utf-8") as f:
            sources = re.findall(r'^#include "([^"]+)"', f.read(), flags=re.M)
        defined = collections.defaultdict(list)
        for source in sources:
            for name in internal_functions(source):
                defined[name].append(source)
        for name, files in sorted(defined.items()):
            if len(files) > 1:
                status = 1
                print(f"{os.path.relpath(unit, build)}: {name} is defined in " + " and ".join(files))
    if status:
        print("rename one of each, or list one of the files in cmake/unity-apart.txt")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
