# A player whose profile was damaged on disk: the game still starts and shows the title,
# whose menu reports the damage, and the damaged bytes are kept aside as
# "profile1.sav.damaged", never deleted.
opening=none
saves="$XDG_DATA_HOME/Lumenway/Lumenway/Orvendel Thornmere"
before() {
    prepare --interaction village_yard TakeKey --location village
    check damage "$saves"
    cp "$saves/profile1.sav" "$work/damaged.sav"
}
after() {
    # "CorruptProfile" holds the menu back; once it is closed the menu shows its badge.
    refute shot corrupt.bmp 1280 768 640 580 c9a227
    check shot damagedtitle.bmp 1280 768 640 580 c9a227
    if ! cmp -s "$work/damaged.sav" "$saves/profile1.sav.damaged"; then
        echo "playdemo: $name: profile1.sav.damaged does not hold the damaged bytes" >&2
        exit 1
    fi
}
