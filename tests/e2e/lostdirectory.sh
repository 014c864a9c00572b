# A player whose list of saves was lost: "system.sav" is emptied after a first run, as a
# save cut off at its start would leave it. The game keeps the empty file aside, takes
# the player's profile back from its own file and says so on the title; the player's
# name shows in the corner and the progress of the first run is still there.
opening=none
saves="$XDG_DATA_HOME/Lumenway/Lumenway/Orvendel Thornmere"
before() {
    prepare --interaction village_yard TakeKey --location village
    check damage "$saves" --empty-directory
    cp "$saves/profile1.sav" "$work/profile1.sav"
}
after() {
    # "RebuiltPlayerList" holds the menu back; once it is closed the menu shows its badge.
    refute shot recovered.bmp 1280 768 640 607 c9a227
    check shot recoveredtitle.bmp 1280 768 640 607 c9a227
    # The player's name in the title's corner, over its plain backdrop.
    check differs recoveredtitle.bmp 1280 768 940 160 200 40 CORNER
    check progress ./orvendel --player 0 Demo --item Key 1 0 --location village
    if [[ ! -f "$saves/system.sav.damaged" ]]; then
        echo "playdemo: $name: the emptied system.sav was not kept as system.sav.damaged" >&2
        exit 1
    fi
    if [[ -f "$saves/profile1.sav.damaged" ]]; then
        echo "playdemo: $name: the whole profile was set aside" >&2
        exit 1
    fi
}
