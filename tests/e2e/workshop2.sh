# The workshop's later cabinets: the castle door solved by three chains of swaps, the
# cellar by four swaps; the cauldron given its five elements from the inventory bar and
# left by Escape.
before() {
    prepare --player 0 demo --location workshop --item inv_element0 1 --item inv_element1 1 \
        --item inv_element2 1 --item inv_element3 1 --item inv_element4 1
}
after() {
    # The gears in their chains, each seen by the plain rim inside its teeth: tan on peg 1,
    # grey on pegs 7 and 11.
    check shot castledoorsolved.bmp 1280 768 346 424 b08d57 722 267 8c8c94 917 514 8c8c94
    # The swapped tiles aglow in the solving wave, under the sparkles: a cabbage in tile 0,
    # an onion in tile 12.
    check holds cellarsolved.bmp 1280 768 450 140 60 40 4effc0
    check holds cellarsolved.bmp 1280 768 396 400 40 40 ffff1e
    # The cauldron's floor beside the rim (a flagstone), beyond the reach of the drops' ripples.
    check shot cauldron.bmp 1280 768 1200 300 342d2a
    check shot workshop3.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_castledoor --complete puzzle_cellar \
        --complete-interaction puzzle_castledoor Puzzle \
        --complete-interaction puzzle_cellar Puzzle --complete-interaction puzzle_cauldron Element4 --puzzles 2 0
}
