# Sourced by the scenarios that play a chain of places: check_no_raised_error fails the run
# when the game raised an error on the way, though it went on or closed as asked: a crash
# text left in its folders, or an error window's or an unhandled exception's line in its
# output or log.
check_no_raised_error() {
    local found
    found=$({
        find "$work" -name crash.txt
        grep -H -E "^orvendel: |Unhandled exception" "$work/$name.out" "$work/$name.log" || true
    })
    if [[ -n $found ]]; then
        echo "playdemo: $name: the game raised an error on the way:" >&2
        echo "$found" >&2
        exit 1
    fi
}
