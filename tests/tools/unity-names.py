#!/usr/bin/env python3
"""Checks the test build's units of several source files (CMake's unity build), where what one
file declares reaches the files after it:
 - no two files of one unit may define a function of internal linkage (in an unnamed namespace,
   or static at namespace scope) under one name: compiled together, a call in the later file may
   silently take the earlier file's overload;
 - no later file may call, unqualified from inside its namespace, an earlier file's file-local
   function that it does not define in that namespace itself: the earlier one hides the later
   file's own of an enclosing namespace, or joins the overloads of a header's function;
 - no file but a unit's last may leave a using-directive at namespace scope or a macro defined.
A name defined twice with the same parameters, or a constant or type defined twice, fails to
compile and needs no check; nor does one in another named namespace, which the inner one hides.
A call that a member of a class of the calling file declares is taken for the member's.
Exits 1 naming the files and the function, directive or macro; the cure is to rename one, to
undo the directive or macro at the file's end, or to list one file in cmake/unity-apart.txt.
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


def defines_function(head):
    """Whether a head before a brace at namespace scope opens a function's body (a free
    function's, a member's, a test's), not a variable's initialiser."""
    cut = head.find("(")
    return cut > 0 and "=" not in head[:cut]


CALL = re.compile(r"(?<![\w.:>~])([A-Za-z_]\w*)\s*\(")


class Source:
    """What one source file of a unit brings to the files after it: its functions of internal
    linkage (each as the named namespaces around it and its name), the unqualified calls in the
    bodies of its functions, members and tests (each with the named namespaces around it), its
    using-directives at namespace scope and the macros it leaves defined."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            text = strip(f.read())
        self.defines = self.left_defined(text)
        text = re.sub(r"^[ \t]*#.*$", "", text, flags=re.M)
        self.functions = {}  # name -> set of namespace paths (tuples)
        self.calls = []  # (namespace path, name, line)
        self.usings = []  # (line, text)
        # The names of the member functions its classes declare: a call of one inside the
        # class (a test's, in its fixture) finds the member first.
        self.members = set()
        self.scan(text)

    @staticmethod
    def left_defined(text):
        """The macros still defined at the file's end, each with the line that defined it."""
        defined = {}
        for number, line in enumerate(text.split("\n"), 1):
            m = re.match(r"\s*#\s*(define|undef)\s+(\w+)", line)
            if m and m.group(1) == "define":
                defined[m.group(2)] = number
            elif m:
                defined.pop(m.group(2), None)
        return sorted(defined.items(), key=lambda item: item[1])

    def scan(self, text):
        stack, start = [], 0
        # The body being read whose calls count: its namespace path, where it starts, its depth;
        # and the class being read at namespace scope: where it starts, its depth.
        body = None
        record = None
        for m in re.finditer(r"[{};]", text):
            head = " ".join(text[start:m.start()].split())
            start = m.end()
            at_namespace_scope = all(kind[0] != "other" for kind in stack)
            if m.group() == ";":
                if at_namespace_scope and re.match(r"using namespace\b", head):
                    self.usings.append((text.count("\n", 0, m.start()) + 1, head))
                continue
            if m.group() == "}":
                if stack:
                    stack.pop()
                if record is not None and len(stack) == record[1]:
                    self.members.update(self.member_names(text[record[0]:m.start()]))
                    record = None
                if body is not None and len(stack) == body[2]:
                    for call in CALL.finditer(text, body[1], m.start()):
                        self.calls.append((body[0], call.group(1), text.count("\n", 0, call.start()) + 1))
                    body = None
                continue
            path = tuple(kind[1] for kind in stack if kind[0] == "named")
            if re.fullmatch(r"(inline )?namespace", head):
                stack.append(("unnamed", ""))
                continue
            named = re.fullmatch(r"(inline )?namespace ([\w:]+)", head)
            if named:
                stack.append(("named", named.group(2).replace("::", " ")))
                continue
            if head.startswith('extern ""'):
                stack.append(("extern", ""))
                continue
            stack.append(("other", ""))
            if not at_namespace_scope:
                continue
            if re.match(r"(template ?<.*> ?)?(struct|class|union|enum)\b", head):
                record = (m.end(), len(stack) - 1)
                continue
            path = tuple(" ".join(path).split())
            # The bodies of functions, members and tests: an unqualified call that no member of
            # the class takes finds the namespace's functions.
            if body is None and defines_function(head):
                body = (path, m.end(), len(stack) - 1)
            name = function_name(head)
            if not name or name == "PrintTo":
                continue
            # Test macros are not the file's own functions.
            if re.fullmatch(r"[A-Z0-9_]+", name):
                continue
            if any(kind[0] == "unnamed" for kind in stack[:-1]) or re.match(
                r"(template ?<.*> ?)?((inline|constexpr) )*static\b", head
            ):
                self.functions.setdefault(name, set()).add(path)

    @staticmethod
    def member_names(body):
        """The names declared as functions at the top level of a class body."""
        while True:
            flat = re.sub(r"\{[^{}]*\}", ";", body)
            if flat == body:
                break
            body = flat
        return {m.group(1) for m in CALL.finditer(body)}


def qualified(path, name):
    return "::".join(path + (name,))


def unit_faults(sources):
    """The faults of one unit's sources, in its order, as lines of text."""
    faults = []
    # One file-local function of one name and namespace in two files.
    defined = collections.defaultdict(list)
    for source in sources:
        for name, paths in source.functions.items():
            for path in paths:
                defined[qualified(path, name)].append(source.path)
    for name, files in sorted(defined.items()):
        if len(files) > 1:
            faults.append(f"{name} is defined in " + " and ".join(files))
    for i, earlier in enumerate(sources):
        later = sources[i + 1:]
        if not later:
            break
        # A later file's unqualified call from inside the namespace of an earlier file's
        # file-local function finds that function: it hides the later file's own of the same
        # name in an enclosing namespace, or joins the overloads of a header's function. The
        # later file's own in the same or a deeper namespace is found first (or is a twin,
        # named above).
        for name, paths in sorted(earlier.functions.items()):
            for path in sorted(paths):
                for source in later:
                    own = source.functions.get(name, set())
                    if name in source.members:
                        continue
                    for call_path, call, line in source.calls:
                        if call != name or call_path[: len(path)] != path:
                            continue
                        if any(len(o) >= len(path) and call_path[: len(o)] == o for o in own):
                            continue
                        faults.append(
                            f"{source.path}:{line}: the call of {name} may take "
                            f"{qualified(path, name)} of {earlier.path}"
                        )
                        break
        for line, text in earlier.usings:
            faults.append(f"{earlier.path}:{line}: '{text}' reaches the files after it")
        for macro, line in earlier.defines:
            faults.append(f"{earlier.path}:{line}: the macro {macro} stays defined for the files after it")
    return faults


def main(build):
    # The units the build compiles now (a unit of an earlier configuration may be left behind).
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        compiled = set(re.findall(r"CMakeFiles/[^ /]+\.dir/Unity/unity_\w+\.cxx(?=[ :\n])", f.read()))
    units = [os.path.join(build, unit) for unit in sorted(compiled)]
    if not units:
        print(f"no unity units under {build}")
        return 1
    status = 0
    parsed = {}
    for unit in sorted(units):
        with open(unit, encoding="utf-8") as f:
            paths = re.findall(r'^#include "([^"]+)"', f.read(), flags=re.M)
        sources = [parsed.setdefault(path, Source(path)) for path in paths]
        for fault in unit_faults(sources):
            status = 1
            print(f"{os.path.relpath(unit, build)}: {fault}")
    if status:
        print("rename one of each, undo at the file's end what reaches the files after it, "
              "or list one of the files in cmake/unity-apart.txt")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
