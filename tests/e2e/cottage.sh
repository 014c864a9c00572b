# The cottage: the roots over the cellar cleared, a cloud puffs out of it; inside, the
# hearth's embers glow; the enchantress called, the garden door bursts in smoke and wood
# and counts as smashed.
before() {
    prepare --player 0 demo --location cottageexterior
}
after() {
    # The cellar's roots, then its cloud; the hearth's embers move; the garden door
    # hidden in smoke and shards.
    check changed roots.bmp cloud.bmp 870 470 60 60
    check changed hearth0.bmp hearth1.bmp 150 520 110 90
    check shot hearth1.bmp 1280 768 856 388 7b4a22
    check differs burst.bmp 1280 768 830 360 50 50 7b4a22
    check progress ./orvendel --event CellarRootsRemoved --event GardenDoorSmashed
}
