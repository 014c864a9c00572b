# The workshop's fountain solved by its stones and seven swaps; the keys' and the threads'
# boards opened and left (the scenario "matching" wins them).
before() {
    prepare --player 0 demo --item inv_stones 1 --location workshop
}
after() {
    # The fountain's courtyard, its left pillar; the red stones paired on the rings' top
    # places, sinking.
    check shot fountain.bmp 1280 768 200 300 8e9ba6 625 62 6c2525 625 124 6c2525
    check shot workshop4.bmp 1280 768 80 300 6b5a48
    check shot keys.bmp 1280 768 300 700 3a2c1e
    check shot thread.bmp 1280 768 300 700 2c3629
    check shot workshop5.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_fountain --complete-interaction puzzle_fountain Puzzle \
        --puzzles 1 0
}
