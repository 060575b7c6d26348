#!/usr/bin/env bash
# tests/tools/unity-names.py on the build's own units (they pass), and on units of its own: two
# files of a unit defining a file-local function of one name fail, named, whether the functions
# sit in unnamed namespaces or are static; the same name in two named namespaces passes. A
# nested namespace's function that hides a later file's own, an overload that takes a later
# file's call, and a using-directive or macro that reaches the files after it fail too.
#     tests/tools/unity-names-test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tests/tools/unity-names.py
python3 "$check" "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/CMakeFiles/t.dir/Unity"
echo "build CMakeFiles/t.dir/Unity/unity_0_cxx.cxx.o: CXX CMakeFiles/t.dir/Unity/unity_0_cxx.cxx" \
    >"$scratch/build.ninja"

unit() { # FILE...: one unit including the scratch files given
    : >"$scratch/CMakeFiles/t.dir/Unity/unity_0_cxx.cxx"
    for f in "$@"; do echo "#include \"$scratch/$f\"" >>"$scratch/CMakeFiles/t.dir/Unity/unity_0_cxx.cxx"; done
}

cat >"$scratch/a.cpp" <<'CPP'
namespace Veze
{
namespace
{
// A comment naming Scale( does not count, nor does "Scale(" in a string.
int Scale(int v)
{
    return v * 2;
}
} // namespace
int Member::Scale(int v) { return v; }
} // namespace Veze
CPP
cat >"$scratch/b.cpp" <<'CPP'
namespace Veze
{
static float Scale(float v)
{
    return v / 2;
}
}
CPP
cat >"$scratch/c.cpp" <<'CPP'
namespace Veze::Other
{
namespace
{
float Scale(float v) { return v; }
}
}
CPP

unit a.cpp b.cpp
if out=$(python3 "$check" "$scratch"); then echo "FAIL: a clash passed"; exit 1; fi
grep -qF "Veze::Scale is defined in $scratch/a.cpp and $scratch/b.cpp" <<<"$out" ||
    { echo "FAIL: wanted the clash named in:"; echo "$out"; exit 1; }
echo "ok clash"

unit a.cpp c.cpp
python3 "$check" "$scratch" || { echo "FAIL: names in two named namespaces clashed"; exit 1; }
echo "ok namespaces"

# A file-local function in a nested namespace hides the later file's own in the enclosing one.
cat >"$scratch/nested.cpp" <<'CPP'
namespace Veze::Draw
{
namespace
{
int Round(float v) { return int(v); }
}
}
CPP
cat >"$scratch/outer.cpp" <<'CPP'
namespace Veze
{
namespace
{
long Round(double v) { return long(v + 0.5); }
}
namespace Draw
{
long Half(double v) { return Round(v / 2); }
}
}
CPP
unit nested.cpp outer.cpp
if out=$(python3 "$check" "$scratch"); then echo "FAIL: a hiding function passed"; exit 1; fi
grep -qF "$scratch/outer.cpp:9: the call of Round may take Veze::Draw::Round of $scratch/nested.cpp" <<<"$out" ||
    { echo "FAIL: wanted the hiding named in:"; echo "$out"; exit 1; }
unit outer.cpp nested.cpp
python3 "$check" "$scratch" || { echo "FAIL: a function hid the file before it"; exit 1; }
echo "ok hiding"

# A file-local overload takes a later file's call meant for a header's function; a member of the
# later file's own class is found first.
cat >"$scratch/overload.cpp" <<'CPP'
namespace Veze
{
static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
}
CPP
cat >"$scratch/caller.cpp" <<'CPP'
namespace Veze
{
float Mid(float a, float b)
{
    return Lerp(a, b, 0.5);
}
}
CPP
cat >"$scratch/member.cpp" <<'CPP'
namespace Veze
{
class Curve
{
    float Lerp(float t) const;
    float Mid() const { return Lerp(0.5f); }
};
}
CPP
unit overload.cpp caller.cpp
if out=$(python3 "$check" "$scratch"); then echo "FAIL: an overload passed"; exit 1; fi
grep -qF "$scratch/caller.cpp:5: the call of Lerp may take Veze::Lerp of $scratch/overload.cpp" <<<"$out" ||
    { echo "FAIL: wanted the overload named in:"; echo "$out"; exit 1; }
unit overload.cpp member.cpp
python3 "$check" "$scratch" || { echo "FAIL: a member's call was taken for the namespace's"; exit 1; }
echo "ok overloads"

# A using-directive at namespace scope, or a macro left defined, reaches the files after it;
# one inside a function, a macro undone, or the unit's last file reach nothing.
cat >"$scratch/leaks.cpp" <<'CPP'
#include <chrono>
#define SQUARE(x) ((x) * (x))
#define KEPT 1
#undef KEPT
namespace Veze
{
using namespace std::chrono;
int Seconds() { using namespace std::chrono_literals; return SQUARE(2); }
}
CPP
unit leaks.cpp a.cpp
if out=$(python3 "$check" "$scratch"); then echo "FAIL: a leak passed"; exit 1; fi
grep -qF "$scratch/leaks.cpp:7: 'using namespace std::chrono' reaches the files after it" <<<"$out" ||
    { echo "FAIL: wanted the using-directive named in:"; echo "$out"; exit 1; }
grep -qF "$scratch/leaks.cpp:2: the macro SQUARE stays defined for the files after it" <<<"$out" ||
    { echo "FAIL: wanted the macro named in:"; echo "$out"; exit 1; }
[ "$(grep -c leaks.cpp <<<"$out")" = 2 ] || { echo "FAIL: more than the two leaks named:"; echo "$out"; exit 1; }
unit a.cpp leaks.cpp
python3 "$check" "$scratch" || { echo "FAIL: the unit's last file leaked"; exit 1; }
echo "ok leaks"
