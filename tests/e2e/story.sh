# The story cutscenes: a prepared player without a place starts a new game from the
# title's Play, which opens with the opening story; two shots a second apart show it moving,
# then its skip text leads on to the village. There the lantern plays the canopy story,
# skipped 3 s in, and the game goes back to the village.
before() {
    prepare --player 0 demo
}
after() {
    check changed story1a.bmp story1b.bmp 0 0 1280 768
    check progress ./orvendel --complete storyscene1 --complete storyscene2 --location village
}
