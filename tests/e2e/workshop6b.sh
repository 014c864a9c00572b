# The toy maker's blocks turned to their pictures; the spiderling gallery opened, its
# gun loaded, and left by Escape (shooting is a matter of skill).
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The toy maker's shutter down in its cabinet, its brass pull at the top.
    check shot cover.bmp 1280 768 798 287 d4af37
    # The toy maker's cover rolled away: block 2's first face shows; it is also its solved
    # face, so it holds the train's blue wagon (it was flat purple before the train).
    check shot blocks.bmp 1280 768 765 360 2980b9
    # The train: the red carriage, the blue wagon (block 2), the green and the orange ones.
    check shot toymakersolved.bmp 1280 768 530 370 c0392b 765 360 2980b9 900 370 27ae60 1030 370 f39c12
    # The gallery's gun table.
    check shot gallery.bmp 1280 768 1160 590 6b4a2a
    check shot workshop6b.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_toymaker --complete-interaction puzzle_toymaker Puzzle \
        --complete-interaction puzzle_spiderlings LoadGun --puzzles 1 0
}
