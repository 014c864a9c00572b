# The workshop's other cabinets: the birds sent home and their key taken; the cottage
# chest's lid opened and the chest left by Escape.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The last bird (orange) on its home perch, over the sky.
    check shot birdshome.bmp 1280 768 803 245 d35400
    # The tile in the chest's first cell (tile 3: the picture's grass, left of the cottage;
    # flat amber before the tiles showed a picture) shows once the lid is clicked.
    check shot chestopen.bmp 1280 768 475 345 6db353
    check shot workshop1b.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_birds --complete-interaction puzzle_birds Puzzle \
        --complete-interaction puzzle_birds TakeKey --complete-interaction puzzle_chest OpenLid --puzzles 1 0
}
