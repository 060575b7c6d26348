#!/usr/bin/env sh
# Runs every program line the README shows (an indented line that starts with build/daraduvov),
# with build/ standing for the build given, each in a fresh home and with its output folders fresh;
# fails when a run fails or when the README shows none.
#     tests/support/readme-runs.sh README.md BUILD
set -u
readme=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep '^    build/daraduvov ' "$readme" | sed "s/#.*//; s| build/| $build/|g; s|^    build/|$build/|" \
    > "$work/lines"
[ -s "$work/lines" ] || { echo "the README shows no run"; exit 1; }
status=0
while read -r line; do
    rm -rf "$work/home"
    mkdir -p "$work/home"
    echo "run: $line"
    # shellcheck disable=SC2086 # the README's words, split as a shell splits them
    DARADUVOV_HOME="$work/home" $line < /dev/null || {
        echo "failed ($?): $line"
        status=1
    }
done < "$work/lines"
exit "$status"
