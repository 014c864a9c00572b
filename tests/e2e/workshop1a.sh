# The workshop above the village: the blacksmith's plates solved by play, the puzzle
# closed and the workshop back.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # Every plate stepped on and lit, plate 0 and 14 among them; the knight (red) on plate 15.
    check shot blacksmithsolved.bmp 1280 768 251 109 ffffff 913 602 ffffff 1007 603 c0392b
    # The workshop's bare wall.
    check shot workshop.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_blacksmith --complete-interaction puzzle_blacksmith Puzzle \
        --puzzles 1 0
}
