# The castle's inner rooms: in the armory the stone rises with the sword, which is then
# taken; in the undercroft both kegs burst; in the tower the owl flies off; in the
# bedroom the candles lit and the mirror dusted raise the ghost, which leaves a key.
before() {
    prepare --player 0 demo --location armory
}
after() {
    # The ghost in the mirror's dark glass, its dust wiped off.
    check differs ghost.bmp 1280 768 262 330 28 50 101820
    check holds ghost.bmp 1280 768 300 200 20 40 101820
    # The sword taken and both kegs smashed where they are drawn, the owl flown, the key taken.
    check progress ./orvendel --event ExcaliburRaised --event ExcaliburAcquired --event KegSmash2 \
        --event OwlFlown --event MirrorVarrokAppeared --event VarrokKeyAppeared --event VarrokKeyAcquired
}
