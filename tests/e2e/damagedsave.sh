# A player whose profile was damaged on disk: the game still starts and shows the title,
# and the damaged bytes are kept aside as "profile1.sav.damaged", never deleted.
opening=none
saves="$XDG_DATA_HOME/Lumenway/Lumenway/Orvendel Thornmere"
before() {
    prepare --interaction village_yard TakeKey --location village
    check damage "$saves"
    cp "$saves/profile1.sav" "$work/damaged.sav"
}
after() {
    # The title: its background and its play button.
    check shot damagedtitle.bmp 1280 768 100 100 1e2a4a 640 560 f2d16b
    if ! cmp -s "$work/damaged.sav" "$saves/profile1.sav.damaged"; then
        echo "playdemo: $name: profile1.sav.damaged does not hold the damaged bytes" >&2
        exit 1
    fi
}
