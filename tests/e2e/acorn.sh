# The wolf creek's rope swing: a click on its seat every half second pushes it, the
# pushes alternating; once it swings far enough to the right the acorn falls and scatters
# leaves over the grass below, which completes the swing.
before() {
    prepare --player 0 demo --location wolfcreek
}
after() {
    # The leaves over the creek's flat green, below the swing.
    check differs leaves.bmp 1280 768 780 430 80 120 2f5d46
    check progress ./orvendel --event AcornFallen --complete hangingacorn
}
