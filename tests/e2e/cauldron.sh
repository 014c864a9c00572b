# The cauldron, its five elements in, stirred by the pointer alone until every colour
# forms one clump; it boils dry, the runes are taken and the puzzle closes.
before() {
    prepare --player 0 demo --location workshop --interaction puzzle_cauldron Element0 \
        --interaction puzzle_cauldron Element1 --interaction puzzle_cauldron Element2 \
        --interaction puzzle_cauldron Element3 --interaction puzzle_cauldron Element4
}
after() {
    # The five runes in their colours in the empty cauldron, and its floor beside them.
    check shot cauldron.bmp 1280 768 680 330 bb3ee4 740 420 ff3e2a 545 400 22a087 600 260 2a7fff \
        620 475 b6ded8 470 470 3a3430
    check shot workshop9.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --event CauldronRunesReady --complete puzzle_cauldron \
        --complete-interaction puzzle_cauldron Puzzle --complete-interaction puzzle_cauldron TakeRunes --puzzles 1 0
}
