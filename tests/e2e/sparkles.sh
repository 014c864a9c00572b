# The village's idle sparkles and the help box: the key still lies in the grass, so its
# zone sparkles now and then; a click on the locked gate with nothing held shows the
# gate's help text beside the pointer.
before() {
    prepare --player 0 demo --location village
}
after() {
    # The first idle sparkle comes after a wait of 5 to 9 s and lives 2.2 s: one of the
    # shots taken once a second shows the key's zone changed from the first.
    local n found=0
    for n in 3 4 5 6 7 8; do
        if "$checker" changed sparkle0.bmp "sparkle$n.bmp" 248 592 104 56 >/dev/null 2>&1; then
            found=1
        fi
    done
    if [[ $found -eq 0 ]]; then
        echo "playdemo: $name: no sparkle over the key in sparkle3.bmp to sparkle8.bmp" >&2
        exit 1
    fi
    # The box's dark panel at the pointer plus (28, 28) darkens a plank of the closed door.
    check differs helpbox.bmp 1280 768 676 360 12 14 7b4a22
    refute differs sparkle0.bmp 1280 768 676 360 12 14 7b4a22
}
