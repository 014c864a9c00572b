# The workshop's second row of cabinets: the puppet's four cards and its mouth, the
# painting moved and its plate taken; the rabbit hole's lid loosened and the robot dog's
# bones put in, both left by Escape.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The painting's second picture, slid up the wall, and the plate it uncovered.
    check shot paintingmoved.bmp 1280 768 640 100 7d3c98
    check shot paintingmoved.bmp 1280 768 650 544 bdc3c7
    # The puppet's greeting starts clear of the first card (150,47 136x72): the room
    # between them holds only the backdrop.
    refute differs greeting.bmp 1280 768 352 56 12 36 3e2f5b
    # The puppet's eyes open.
    check shot pinocchiosolved.bmp 1280 768 865 90 ffffff 985 90 ffffff
    # The rabbit hole's piece 3 (amber) in socket 0 once the lid is loosened.
    check shot rabbithole.bmp 1280 768 549 120 f39c12
    # The robot dog's open compartment: its felt bed beside the heap of bones, the tile gone.
    check shot robotdog.bmp 1280 768 620 392 234730
    check shot workshop5.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_pinocchio --complete puzzle_painting \
        --complete-interaction puzzle_pinocchio Card4 \
        --event CottagePaintingMoved --puzzles 2 1
}
