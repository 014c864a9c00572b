# The workshop's zeppelin engine frame: the tin dog woken, the parts tipped out of their
# crate and packed into the frame's grid by its one fill; the workshop back.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The dog's alcove, its name on a brass plate on the lintel.
    check shot alcove.bmp 1280 768 1010 138 d4af37
    # A free cell of the frame under part 4, once packed.
    check shot packed.bmp 1280 768 552 382 a2654a
    check shot workshop8b.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_zeppelin --complete-interaction puzzle_zeppelin Robot \
        --complete-interaction puzzle_zeppelin Parts --complete-interaction puzzle_zeppelin Puzzle --puzzles 1 0
}
