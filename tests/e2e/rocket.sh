# The cave's rocket: launched from the cave floor, it flies into the depth of the cave and
# blows the ice wall open with a flash, clouds and shards of ice.
before() {
    prepare --player 0 demo --event CaveVarrokSeen --location cave
}
after() {
    # The wall's middle, plain rock before the launch, burst 3.2 s after it.
    refute differs wall.bmp 1280 768 995 510 80 80 2a2f3a
    check differs burst.bmp 1280 768 995 510 80 80 2a2f3a
    check progress ./orvendel --event CaveWallOpen
}
