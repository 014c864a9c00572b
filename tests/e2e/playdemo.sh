#!/usr/bin/env bash
# Plays one scenario of the demo adventure headless through the game program's
# end-to-end driver (README.md here says how to add one):
#
#   playdemo.sh <build folder> <democheck program> <scenario>
#
# <scenario>.sh may define "before" (the start state, through "prepare") and "after"
# (the checks, through "check"), and set opening=none for a script that does not start
# with opening.txt. The script played is opening.txt followed by <scenario>.txt.
# The program runs from a copy of its folder (screenshots land there), with its own data
# and runtime folders, on a 1280 x 768 desktop, so scenarios never share a folder. It
# keeps to the processors it is given. ORVENDEL_E2E_PAINT=every paints every frame (the
# run paints only the pixels it reads otherwise); PLAYDEMO_KEEP=<folder> keeps the run's
# data folder, log and shots there; PLAYDEMO_LIMIT and PLAYDEMO_GRACE set the run's time
# limit and the grace before a kill (seconds).
set -euo pipefail
build=$1
checker=$2
name=$3
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -f $here/$name.sh || ! -f $here/$name.txt ]]; then
    echo "playdemo: no scenario \"$name\" ($here/$name.sh and $name.txt)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=$work/game
mkdir -p "$game" "$work/run"
cp "$build/orvendel" "$build/crashwindow" "$build/vendor.xml" "$game/"
cp -r "$build/media" "$game/"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
export ORVENDEL_E2E_DESKTOP=1280x768
# Under the sanitizers, the leak check of the test programs (cmake/Layers.cmake says why
# the thread-local blocks are not intercepted) for the game and the checker, and their
# reports' status of their own, never the checker's 1 for a mismatch.
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:intercept_tls_get_addr=0:exitcode=23
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=23
cd "$game"

# Runs the checker; its loads print the texture makers' complaints (it has no device),
# so its output shows only when it finds a fault.
check() {
    if ! "$checker" "$@" >"$work/check.out" 2>&1; then
        echo "playdemo: $name: democheck $* failed:" >&2
        cat "$work/check.out" >&2
        exit 1
    fi
}

# Runs the checker where it must find a mismatch (exit 1), to show a check can fail.
refute() {
    local status=0
    "$checker" "$@" >"$work/check.out" 2>&1 || status=$?
    if [[ $status -ne 1 ]]; then
        echo "playdemo: $name: democheck $* should have found a mismatch (exit $status):" >&2
        cat "$work/check.out" >&2
        exit 1
    fi
}

# Writes the start state: democheck prepare's options.
prepare() {
    check prepare ./orvendel "$@"
}

before() { :; }
after() { :; }
opening=$here/opening.txt
# shellcheck source=/dev/null
source "$here/$name.sh"

before
script=$work/$name.script
if [[ $opening == none ]]; then
    cp "$here/$name.txt" "$script"
else
    cat "$opening" "$here/$name.txt" >"$script"
fi
# The time limit only catches a hung game: on a full machine a long scenario has taken 500 s.
# Its SIGTERM asks the game to close; one hung outside its event loop never reads that, and
# is killed after the grace.
limit=${PLAYDEMO_LIMIT:-900}
grace=${PLAYDEMO_GRACE:-60}
status=0
ORVENDEL_E2E="$script" ORVENDEL_E2E_LOG="$work/$name.log" \
    timeout -k "$grace" "$limit" ./orvendel >"$work/$name.out" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    case $status in
    124 | 137) failure="ran past its time limit of $limit s" ;;
    *) failure="failed (status $status)" ;;
    esac
    # A sanitizer's report (and the open handles named before a leak report) shows whole,
    # from its first line on; other output only its end.
    report=$(grep -n -m 1 -E '^==[0-9]+==ERROR: |: runtime error: |^Handle never closed: ' "$work/$name.out" |
        cut -d : -f 1 || true)
    if [[ -n $report ]]; then
        echo "playdemo: the $name run $failure; its output from the sanitizer's report on:" >&2
        tail -n +"$report" "$work/$name.out" >&2
    else
        echo "playdemo: the $name run $failure; its output ends with:" >&2
        tail -n 20 "$work/$name.out" >&2
    fi
    echo "playdemo: its log ends with:" >&2
    tail -n 20 "$work/$name.log" >&2 || true
    exit 1
fi
if [[ -n ${PLAYDEMO_KEEP:-} ]]; then
    mkdir -p "$PLAYDEMO_KEEP"
    cp -r "$work/data" "$work/$name.log" "$PLAYDEMO_KEEP/"
    find . -maxdepth 1 -name '*.bmp' -exec cp {} "$PLAYDEMO_KEEP/" \;
fi
# Every picture the run asked for is in the content, but those with a fallback.
lacking=$(sed -n 's/.*ResourceLoader::FindPicture > no picture "\(.*\)"$/\1/p; s/.*ResourceLoader::FindPicture > "\(.*\)" is not a picture$/\1/p' \
    "$work/$name.log" | sort -u | grep -vxF -f <(awk '!/^#/ && NF { print $1 }' "$here/../content/fallbackpictures.txt") || true)
if [[ -n $lacking ]]; then
    echo "playdemo: the $name run asked for pictures the content lacks (tests/content/fallbackpictures.txt lists those with a fallback):" >&2
    echo "$lacking" >&2
    exit 1
fi
after
frames=$(awk '$1 ~ /^[0-9]+$/ { last = $1 } END { print last + 1 }' "$work/$name.log")
echo "playdemo: $name played in $frames frames; its checks hold"
