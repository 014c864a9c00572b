# A newcomer's first minute, kept for a look: a new game from the title's Play opens with
# the opening story, whose first panel fills the screen; twelve seconds later the village,
# where the objectives banner announces the yard's objective over the sky. With
# PLAYDEMO_KEEP=folder the shots stay there.
before() {
    prepare --player 0 demo
}
after() {
    # The first panel over the whole screen, zoomed towards the castle: its sky at the
    # left edge, its hill's grass at the bottom right, clear of the skip text and the
    # subtitle.
    check shot opening1.bmp 1280 768 40 300 5a6f8a 1240 740 4f7f42
    # The banner's text over the sky (flat 9fd3f5 without it).
    check differs banner.bmp 1280 768 440 160 400 60 9fd3f5
    check progress ./orvendel --complete storyscene1 --event VillageVisited --location village
}
