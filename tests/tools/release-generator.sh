#!/usr/bin/env bash
# The content generator of an optimised build without sanitizers, made from the same sources in
# BUILD_DIR/levelcheck with the compilers scripts/run's Release build takes (the system's cc and
# c++, or CC and CXX where they are set), configured and brought up to date here. Its link writes
# its own bundle into BUILD_DIR/levelcheck/bundle, which must be the test build's byte for byte
# (same-bundle-test.sh); it plays the levels' check (level-check-test.sh).
#     release-generator.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
check="$build/levelcheck"
cc=$(command -v "${CC:-cc}")
cxx=$(command -v "${CXX:-c++}")
# A folder configured with other compilers starts afresh rather than mixing the two's objects.
cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$check/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$cached" ] && [ "$cached" != "$cxx" ]; then
  rm -rf "$check/CMakeCache.txt" "$check/CMakeFiles"
fi
mkdir -p "$check"
cmake -S "$source" -B "$check" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_CXX_COMPILER="$cxx" -DDARADUVOV_TESTS=OFF -DDARADUVOV_BENCH=OFF >"$check/build.log" 2>&1 &&
cmake --build "$check" --target contentgen -- -j"$(nproc)" >>"$check/build.log" 2>&1 || {
  tail -n 40 "$check/build.log"
  exit 1
}
echo "release-generator.sh: $check/contentgen built with $cxx"
