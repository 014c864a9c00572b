# The workshop's toy shelf: its two missing halves dropped on their places from the
# inventory bar, the halves swapped until every toy is formed, and the wand taken from
# behind the opened glass; the puzzle closes and the workshop is back.
before() {
    prepare --player 0 demo --location workshop --item inv_toyhalf15 1 --item inv_toyhalf17 1
}
after() {
    # Both dropped halves on their places: 17 (slate, round) on place 6, 15 (yellow,
    # square) on place 8.
    check shot halves.bmp 1280 768 243 262 2c3e50 494 262 f1c40f
    # Toys 0, 1 and 2 formed in their compartments; the wand behind the opened glass.
    check shot toyshelfsolved.bmp 1280 768 295 130 ff5540 545 130 3dc0ff 795 130 3aff90 1012 229 62ffee
    check shot workshop8a.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_toyshelf --complete-interaction puzzle_toyshelf Puzzle \
        --complete-interaction puzzle_toyshelf TakeWand --item inv_wand 1 1 --puzzles 1 0
}
