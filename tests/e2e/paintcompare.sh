#!/usr/bin/env bash
# Plays scenarios twice, painting only the pixels read and painting every frame, and
# fails unless both runs leave the same data folder, debug log and shots:
#
#   paintcompare.sh <build folder> <democheck program> <scenario>...
set -euo pipefail
build=$1
checker=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
kept=$(mktemp -d)
trap 'rm -rf "$kept"' EXIT
for name in "$@"; do
    for painting in read every; do
        ORVENDEL_E2E_PAINT=$painting PLAYDEMO_KEEP=$kept/$name.$painting bash "$here/playdemo.sh" "$build" "$checker" "$name"
    done
    if ! diff -r "$kept/$name.read" "$kept/$name.every"; then
        echo "paintcompare: $name left other files painting only what is read than painting every frame" >&2
        exit 1
    fi
    echo "paintcompare: $name: $(find "$kept/$name.read" -type f | wc -l) files the same both ways"
done
