#!/usr/bin/env sh
# Runs each benchmark given once, briefly, in a home of its own over the build's bundle: a
# benchmark that fails, crashes or reports an error fails the test, with its name.
#     bench/run-each-once.sh BUNDLE BENCHMARK...
set -u
bundle=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for bench in "$@"; do
    rm -rf "$work/home"
    mkdir -p "$work/home"
    if ! DARADUVOV_HOME="$work/home" DARADUVOV_BUNDLE="$bundle" SDL_AUDIODRIVER=dummy \
        "$bench" --benchmark_min_time=0.001 --benchmark_repetitions=1 > "$work/out" 2>&1 ||
        grep -q 'ERROR OCCURRED' "$work/out"; then
        cat "$work/out"
        echo "benchmark failed: $(basename "$bench")"
        status=1
    fi
done
exit "$status"
