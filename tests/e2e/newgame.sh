# A new game from the first start: title, the profile screen (a player "Demo" made in
# the first slot), the opening story skipped by its text, village, key, gate, cottage
# search, F11 screenshot (the banner on the wall now), throne room. Nothing is prepared.
after() {
    check progress ./orvendel --player 0 Demo --difficulty 1
    refute progress ./orvendel --player 1 Demo
    check progress ./orvendel --item Key 1 0 --event GateOpen --event HobDone --complete demo_hob \
        --location throne --journal Journal_Gate
    # Where the key lay the grass shows; the gate stands open.
    check shot ScreenShot000.bmp 1280 768 300 620 6db353 640 360 fff1a8
    # The banner hangs on the wall beside the open gate.
    check shot ScreenShot000.bmp 1280 768 430 270 c0392b
    # That grass is flat: nothing shows over it in the grass colour, something does in any other.
    refute differs ScreenShot000.bmp 1280 768 290 610 20 20 6db353
    check differs ScreenShot000.bmp 1280 768 290 610 20 20 000000
}
