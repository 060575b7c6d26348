#!/usr/bin/env bash
# One run of a fuzz target over every input kept for it, and no new ones:
#   fuzz-replay.sh BINARY FOLDER...
# The folders (fuzz/seeds/TARGET/, fuzz/findings/TARGET/) are read as they are when the test
# runs, so that an input added to either needs no build edit. A crash, a sanitizer's report or a
# leak on any input fails the run and names the input. DARADUVOV_FUZZ_PRELOAD, when set, is
# preloaded into the target alone.
set -euo pipefail
binary=$1
shift
inputs=()
for folder in "$@"; do
    [ -d "$folder" ] || continue
    while IFS= read -r -d '' file; do
        inputs+=("$file")
    done < <(find "$folder" -type f -print0 | sort -z)
done
if [ ${#inputs[@]} -eq 0 ]; then
    echo "no inputs in $*"
    exit 0
fi
# A failure's input is already in the tree: the copy libFuzzer makes of it goes to a scratch
# folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
LD_PRELOAD=${DARADUVOV_FUZZ_PRELOAD:-} "$binary" -artifact_prefix="$scratch/" -timeout=60 -rss_limit_mb=2048 "${inputs[@]}" >"$scratch/log" 2>&1 ||
    status=$?
if [ "$status" -ne 0 ]; then
    # The last input it began is the one that failed.
    cat "$scratch/log"
    echo "FAIL: $(basename "$binary") on $(grep '^Running: ' "$scratch/log" | tail -n 1 | cut -d' ' -f2-)"
    exit "$status"
fi
echo "${#inputs[@]} inputs, each run once: passed"
