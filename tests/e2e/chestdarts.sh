# The cottage chest's tiles turned and swapped into their picture, the chest opened; the
# three darts thrown into the 20, the 9 and the 7, which open the lock.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The picture whole: the cloud of tile 0, the sun of tile 2; the open chest's rim
    # (4a2e16 while shut).
    check shot chestsolved.bmp 1280 768 450 320 ffffff 835 317 f1c40f 640 230 d4af37
    # The flights of the three darts in the 20, the 9 and the 7, and two skulls lit by the
    # open lock, their foreheads white with the glow (bone e8e0d0 while unlit).
    check shot dartssolved.bmp 1280 768 662 72 c62828 810 317 c62828 496 366 c62828 902 188 ffffff \
        776 62 ffffff
    check shot workshop.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_chest --complete puzzle_darts --puzzles 2 0
}
