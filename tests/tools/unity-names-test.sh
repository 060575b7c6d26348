#!/usr/bin/env bash
# tests/tools/unity-names.py on the build's own units (they pass), and on units of its own: two
# files of a unit defining a file-local function of one name fail, named, whether the functions
# sit in unnamed namespaces or are static; the same name in two named namespaces passes.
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
