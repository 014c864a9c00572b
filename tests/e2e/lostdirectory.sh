# A player whose list of saves was lost: "system.sav" is emptied after a first run, as a
# save cut off at its start would leave it. The game keeps the empty file aside, takes
# the player's profile back from its own file and says so on the title; the player's
# name shows in the corner and the progress of the first run is still there.
opening=none
saves="$XDG_DATA_HOME/Lumenway/Lumenway/Orvendel Thornmere"
before() {
    prepare --interaction village_yard TakeKey --location village
    check damage "$saves" --empty-directory
}
after() {
    # "RebuiltPlayerList" holds the menu back; once it is closed the menu shows its badge.
    refute shot recovered.bmp 1280 768 640 580 c9a227
    # The badge, and the player's name in the corner: the stem of the "D" of "Demo" and
    # the sky inside its bowl.
    check shot recoveredtitle.bmp 1280 768 640 580 c9a227 1013 180 ffffff 1018 180 0d162c
    check progress ./orvendel --player 0 Demo --item Key 1 1 --location village
    if [[ ! -f "$saves/system.sav.damaged" ]]; then
        echo "playdemo: $name: the emptied system.sav was not kept as system.sav.damaged" >&2
        exit 1
    fi
    if [[ -f "$saves/profile1.sav.damaged" ]]; then
        echo "playdemo: $name: the whole profile was set aside" >&2
        exit 1
    fi
}
