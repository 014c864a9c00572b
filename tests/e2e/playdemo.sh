#!/usr/bin/env bash
# Plays the demo adventure headless from start to end through the game program's
# end-to-end driver, then checks the saved progress and the screenshot it left; a second
# run on the same saves goes from the title straight back to the throne room.
#
#   playdemo.sh <build folder> <democheck program>
#
# The program runs from a copy of its folder (screenshots land there), with its own data
# and runtime folders, on a 1280 x 768 desktop.
set -euo pipefail
build=$1
checker=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=$work/game
mkdir -p "$game" "$work/run"
cp "$build/orvendel" "$build/crashwindow" "$build/vendor.xml" "$game/"
cp -r "$build/media" "$game/"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
export ORVENDEL_E2E_DESKTOP=1280x768
# The GL driver keeps two blocks no suppression can name; the runs have no leak check.
export ASAN_OPTIONS=detect_leaks=0
cd "$game"

# Runs the game on a script; on failure shows the end of its log.
play() {
    local name=$1
    if ! ORVENDEL_E2E="$here/$name.txt" ORVENDEL_E2E_LOG="$work/$name.log" timeout 120 ./orvendel \
        >"$work/$name.out" 2>&1; then
        echo "playdemo: the $name run failed; its output and log end with:" >&2
        tail -n 20 "$work/$name.out" "$work/$name.log" >&2
        exit 1
    fi
}

# Runs the checker; its loads print the texture makers' complaints (it has no device),
# so its output shows only when it finds a fault.
check() {
    if ! "$checker" "$@" >"$work/check.out" 2>&1; then
        cat "$work/check.out" >&2
        exit 1
    fi
}

play firstrun
check progress ./orvendel --item Key 1 0 --event GateOpen --event HobDone --complete demo_hob \
    --location throne --journal Journal_Gate
# Where the key lay the grass shows; the gate stands open.
check shot ScreenShot000.bmp 1280 768 300 620 6db353 640 360 fff1a8

play secondrun
check shot secondrun.bmp 1280 768 1000 300 5b2c6f
echo "playdemo: the demo was played to the throne room, and a second run went back there"
