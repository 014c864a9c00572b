# The tutorial in the creek above the village, the gate already open: the question
# first, "Yes", then the page zooms toward the creek and darkens all around its window;
# a click after a second ends it, and the player goes back to the village.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location village
}
after() {
    # The creek's flat green before the page; then darkened there, away from the window
    # and the page's text.
    check shot creek.bmp 1280 768 1080 40 2f5d46
    # The answers on their button faces, each filling its hit area within a dark rim:
    # "Yes" pointed at, "No" at rest, beside their words.
    check shot question.bmp 1280 768 490 422 6e5030 481 422 5a3a1a 690 422 6e5030 798 430 5a3a1a
    # The glow under the pointed answer lies on its face, clear of the backdrop beside it.
    check shot question.bmp 1280 768 474 422 09130e 612 422 09130e
    check differs tutorial.bmp 1280 768 980 10 200 40 2f5d46
    check progress ./orvendel --tutorial-answered --tutorial-flag 0 --location village
}
