# The inventory bar: the key dropped on the gate through the bar, the pouch emptied into
# it (a coin twice, nine beads), a scroll back to the coin; then the clue list of the
# cottage with three objects found.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --location village
}
after() {
    check progress ./orvendel --item Coin 2 2 --item Bead9 1 1
    # The raised bar over the grass, the coin's "2/3" in its first slot.
    check differs bar.bmp 1280 768 300 660 90 40 6db353
    # The clue grid over the cottage floor, between the table's legs.
    check differs clues.bmp 1280 768 440 680 400 60 7a5a3a
}
