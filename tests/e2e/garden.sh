# The cottage garden: the roots round the statue burn away, the fire at full strength
# half a second after they are set alight.
before() {
    prepare --player 0 demo --location cottagegarden
}
after() {
    # The roots flat before, alight after.
    check shot roots.bmp 1280 768 347 364 4a3520
    check differs burning.bmp 1280 768 317 354 60 20 4a3520
    check progress ./orvendel --event StatueRootsRemoved
}
