#!/usr/bin/env bash
# scripts/layers on small trees of its own: the project's tree passes, and a circle of three
# folders, an include up framework/'s order or the generator's, a framework or generator folder
# outside its order, the program including the generator and a use of the global application
# object below game/app fail, each named.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/layers" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect_error() { # NAME MESSAGE: the scratch tree fails with MESSAGE among its errors
    if out=$(cd "$scratch" && scripts/layers 2>&1 >/dev/null); then
        echo "FAIL $1: no error"; exit 1
    fi
    grep -qF -- "$2" <<<"$out" || { echo "FAIL $1: wanted '$2' in:"; echo "$out"; exit 1; }
    echo "ok $1"
}

fresh() {
    rm -rf "$scratch"/*; mkdir -p "$scratch/scripts"; cp "$root/scripts/layers" "$scratch/scripts/"
}
inc() { mkdir -p "$scratch/$(dirname "$1")"; echo "#include \"$2\"${3:-}" >>"$scratch/$1"; }

fresh # kit -> data (allowed as an exception), data -> board, board -> kit: a circle of three
inc game/kit/A.h game/data/B.h " // layers: a test"
inc game/data/B.h game/board/C.h
inc game/board/C.h game/kit/A.h
inc game/kit/A.h game/data/B.h
expect_error circle-of-three "circle: game/board -> game/kit -> game/data -> game/board"

fresh
inc framework/widgets/W.h framework/app/App.h
expect_error framework-order "a lower folder includes a higher one: framework/widgets/W.h includes framework/app/App.h"

fresh
inc framework/extra/E.h framework/util/U.h
expect_error framework-unknown "framework/extra is not in the order of framework/"

fresh # the generator's commands may include any of its folders; its folders keep their order
inc tools/contentgen/main.cpp tools/content/Bundle.h
inc tools/content/Bundle.cpp tools/levels/LevelPlan.h
inc tools/levels/LevelPlan.cpp tools/writers/W.h
(cd "$scratch" && scripts/layers >/dev/null) || { echo "FAIL tools-allowed: an allowed include was refused"; exit 1; }
inc tools/levels/LevelCatalogues.cpp tools/content/Texts.h
expect_error tools-order "a lower folder includes a higher one: tools/levels/LevelCatalogues.cpp includes tools/content/Texts.h"

fresh
inc tools/extra/E.cpp tools/writers/W.h
expect_error tools-unknown "tools/extra is not in the order of tools/"

fresh
inc game/kit/K.cpp tools/levels/LevelPlan.h
expect_error program-includes-generator "the program includes the content generator: game/kit/K.cpp includes tools/levels/LevelPlan.h"

fresh # the global in game/app and in a comment passes; in code below app not, even marked
mkdir -p "$scratch/game/app" "$scratch/game/kit"
echo 'VezeAppBase* app = gVezeAppBase;' >"$scratch/game/app/App.cpp"
echo '// once read gVezeAppBase' >"$scratch/game/kit/Note.cpp"
(cd "$scratch" && scripts/layers >/dev/null) || { echo "FAIL global-allowed: an allowed use was refused"; exit 1; }
echo 'int x = gVezeAppBase != nullptr; // gVezeAppBase' >>"$scratch/game/kit/Note.cpp"
expect_error global-below-app "game/kit/Note.cpp:2 uses gVezeAppBase below game/app"
echo 'int n = gVezeAppBase->mUpdateCount; // layers: a test' >"$scratch/game/kit/Marked.cpp"
expect_error global-marked "game/kit/Marked.cpp:1 uses gVezeAppBase below game/app"

fresh # the whole application's view: its own header and game/app may name it; a page may not
mkdir -p "$scratch/game/app" "$scratch/game/screens"
echo 'class GameHost;' >"$scratch/game/app/GameHost.h"
echo 'GameHost* host = nullptr;' >"$scratch/game/app/App.cpp"
echo '// no GameHost here' >"$scratch/game/screens/Page.cpp"
(cd "$scratch" && scripts/layers >/dev/null) || { echo "FAIL host-allowed: an allowed use was refused"; exit 1; }
echo 'Page(GameHost& host);' >>"$scratch/game/screens/Page.cpp"
expect_error host-below-app "game/screens/Page.cpp:2 uses GameHost below game/app"
