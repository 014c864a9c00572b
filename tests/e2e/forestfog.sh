# The fog at the forest's edge in the bonus chapter, entered from the extras screen with
# five fog flames: the fog lies over the place; a flame carried over it clears the fog
# under the pointer; a flame set on each of the five braziers lights it, and with the
# fifth the fog lifts and is gone 8 s later.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --item inv_fogflame 5 --location forestentrance
}
after() {
    # Beside the carried flame (its picture covers 592,496 96x48) the fog has thinned.
    check changed fog.bmp flame.bmp 500 500 60 40
    # At the left, between the doorway and the edge, the fog has gone from the backdrop.
    check differs fog.bmp 1280 768 40 380 40 40 2a3a4a
    check holds cleared.bmp 1280 768 40 380 40 40 2a3a4a
    check progress ./orvendel --mode 1 --complete forest_fog --event ForestFogCleared
}
