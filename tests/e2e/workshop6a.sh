# The spider cave, kept in the workshop for the run: its ten threads cut in the order
# that solves it, the key taken, the puzzle closed and the workshop back.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The cave's left wall, once the spiders have fled.
    check shot cave.bmp 1280 768 20 60 3d3344
    check shot workshop6a.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_spidercave --complete-interaction puzzle_spidercave Puzzle \
        --complete-interaction puzzle_spidercave TakeKey --puzzles 1 0
}
