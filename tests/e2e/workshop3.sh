# The workshop's ice door, distillery and dartboard: the ice melted and the stones set,
# through the doorway into the cave and back; the gauge set on the still, the dials
# turned to 61 and the ale taken; the darts taken and the board left by Escape.
before() {
    prepare --player 0 demo --event CaveVarrokSeen --location workshop --item inv_gauge 1
}
after() {
    # The door slid aside on the dark doorway, high and low (snow and glitter drift over
    # it, so each area only has to show the doorway somewhere).
    check holds icedoorsolved.bmp 1280 768 445 250 70 100 0b1020
    check holds icedoorsolved.bmp 1280 768 445 500 70 100 0b1020
    # The five dials' marks at 6, 1 and the rest of 61 (up, up, right, right, right).
    check shot distillerysolved.bmp 1280 768 472 300 f0e0a0 570 295 f0e0a0 717 327 f0e0a0 837 327 f0e0a0 \
        921 327 f0e0a0
    # Through the doorway: the ice door's rock (5a6470) has given way to the cave.
    check differs cave.bmp 1280 768 1000 100 100 60 5a6470
    check shot workshop3.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --complete puzzle_icedoor --complete puzzle_distillery --complete-interaction puzzle_icedoor Puzzle \
        --complete-interaction puzzle_distillery Puzzle --puzzles 1 0
}
