# The cauldron, its five elements in, stirred by the pointer alone until every colour
# forms one clump; it boils dry, the runes are taken and the puzzle closes.
before() {
    prepare --player 0 demo --location workshop --interaction puzzle_cauldron Element0 \
        --interaction puzzle_cauldron Element1 --interaction puzzle_cauldron Element2 \
        --interaction puzzle_cauldron Element3 --interaction puzzle_cauldron Element4
}
after() {
    # The five runes in their colours (each in the flat middle of its sign) in the empty
    # cauldron, and its floor beside them.
    check shot cauldron.bmp 1280 768 649 361 bb3ee4 714 397 ff3e2a 564 382 22a087 626 289 2a7fff \
        624 429 b6ded8 470 470 3a3430
    check shot workshop9.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --event CauldronRunesReady --complete puzzle_cauldron \
        --complete-interaction puzzle_cauldron Puzzle --complete-interaction puzzle_cauldron TakeRunes --puzzles 1 0
}
