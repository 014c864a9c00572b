# The workshop's phoenix eggs: scepter and eggs placed, 25 jumps, the book opened on the
# storybook and its search completed, which completes the puzzle's scene too; the phoenix
# is never counted among the solved puzzles.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # The hall, and the book's page where its cover has faded.
    check shot eggs.bmp 1280 768 1200 200 3a2f4a 740 312 e8dcc0
    check shot workshop6.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete find15_gepetto --complete puzzle_phoenix --puzzles 0 0
}
