#!/usr/bin/env bash
# The levels' winnability check over the test build's bundle: the computer opponent plays every
# level of the bundle on eight draws of its goal pegs (contentgen --check-levels), and the test
# fails when a level is not won on six of them. The plays need the board, the rules and the
# computer's search at full speed, far beyond what the sanitizers allow (a play takes seconds
# there, a tenth of that optimised), so the check is the content generator of an optimised build
# without sanitizers, which release-generator.sh made in BUILD/levelcheck with the Release build's
# compilers (the test's fixture), and it plays the levels in one process a core.
#     level-check-test.sh BUILD_DIR
set -euo pipefail
build=$1
check="$build/levelcheck"
shares=$(nproc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for k in $(seq 1 "$shares"); do
  # The game's log stays quiet: the telemetry it has no server for complains at every level's end.
  DARADUVOV_LOG=off "$check/contentgen" --check-levels "$build/bundle" --share "$k/$shares" \
    >"$out/$k.txt" 2>"$out/$k.err" &
  pids+=($!)
done
status=0
for k in $(seq 1 "$shares"); do
  wait "${pids[$((k - 1))]}" || status=1
done
for k in $(seq 1 "$shares"); do
  cat "$out/$k.txt"
  cat "$out/$k.err"
done
exit $status
