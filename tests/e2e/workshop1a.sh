# The workshop above the village: the blacksmith's plates solved by play, the puzzle
# closed and the workshop back.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The workshop's bare wall.
    check shot workshop.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete-interaction puzzle_blacksmith Puzzle --puzzles 1 0
}
