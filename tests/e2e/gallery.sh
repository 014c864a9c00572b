# The spiderling gallery won by the pointer: the gun loaded, four rounds cleared with
# three shots each, and the workshop back once the puzzle closes.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The hall bare where round 3's threads hung, and the gun table.
    check shot gallerycleared.bmp 1280 768 330 40 4a4058 485 40 4a4058 640 40 4a4058 795 40 4a4058 \
        950 40 4a4058 1160 590 6b4a2a
    check shot workshop10.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_spiderlings \
        --complete-interaction puzzle_spiderlings Puzzle --puzzles 1 0
}
