#!/usr/bin/env bash
# The bundle of the Release build's compiler (BUILD_DIR/levelcheck/bundle, release-generator.sh)
# against the test build's (BUILD_DIR/bundle): every file byte for byte the same, so that a saved
# game or replay of one build continues on the same board in the other. A file that differs comes
# from code whose outcome the compiler chooses (two random draws as one call's arguments or one
# expression's operands, whose order C++ leaves open). Fails naming each file that differs or that
# only one bundle holds (the first 40).
#     same-bundle-test.sh BUILD_DIR
set -euo pipefail
build=$1
release="$build/levelcheck/bundle"
tested="$build/bundle"
compiler() {
  local cxx
  cxx=$(sed -n "s/^CMAKE_CXX_COMPILER:[A-Z]*=//p" "$1/CMakeCache.txt")
  echo "$cxx ($("$cxx" --version | head -n 1))"
}
if differences=$(diff -rq "$release" "$tested"); then
  echo "same-bundle-test.sh: all $(find "$tested" -type f | wc -l) files of the bundle the same from $(compiler "$build") and $(compiler "$build/levelcheck")"
  exit 0
fi
echo "same-bundle-test.sh: the bundle of the Release build's compiler, $(compiler "$build/levelcheck") ($release),"
echo "is not the test build's, of $(compiler "$build") ($tested):"
echo "$differences" | awk -v r="$release/" -v t="$tested/" '
  function inside(path) { return index(path, r) == 1 ? substr(path, length(r) + 1) : substr(path, length(t) + 1) }
  /^Files / { print "  differs: " inside($2); next }
  /^Only in / { d = substr($3, 1, length($3) - 1) "/"; side = index(d, r) == 1 ? "Release build" : "test build"
                print "  only in the " side "\047s: " inside(d) $4; next }
  { print "  " $0 }' | awk -v n="$(echo "$differences" | wc -l)" 'NR <= 40 { print } END { if (n > 40) print "  ... and " n - 40 " more" }'
echo "$(echo "$differences" | wc -l) files differ or stand in one bundle only"
exit 1
