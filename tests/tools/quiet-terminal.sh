#!/usr/bin/env bash
# A player's starts print nothing on either stream: a first start that names its player, a
# returning player's start through PLAY NOW and the adventure to a board, each ended as a window
# close ends it, and a plain start of a few frames; --version prints one line.
#     quiet-terminal.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$1
source=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export DARADUVOV_HOME=$home
unset DARADUVOV_LOG

quiet() { # NAME ARGS...: the run succeeds and prints nothing
    local name=$1; shift
    local out
    if ! out=$("$program" --headless "$@" 2>&1); then
        echo "FAIL $name: exit status $?"; echo "$out"; exit 1
    fi
    if [ -n "$out" ]; then
        echo "FAIL $name printed:"; echo "$out"; exit 1
    fi
    echo "ok $name"
}

quiet first-start --script "$source/scripts/runs/first-start.txt"
quiet returning-player-to-a-board --script "$source/scripts/runs/to-board.txt"
quiet plain-start --frames 30
[ "$("$program" --version | wc -l)" -eq 1 ] || { echo "FAIL --version is not one line"; exit 1; }
echo "ok version"
