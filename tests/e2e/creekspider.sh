# Wolf creek's spider crawls in bursts over the rock ledge at the top of the creek: a dark
# spider of eight legs drawn from its picture (its body 241d1b under the light beam),
# never a bare square.
before() {
    prepare --player 0 demo --location wolfcreek
}
after() {
    # Its body on the ledge, within about 18 px of (614, 67), in both shots.
    check holds spider.bmp 1280 768 574 27 80 80 241d1b
    check holds spider2.bmp 1280 768 574 27 80 80 241d1b
}
