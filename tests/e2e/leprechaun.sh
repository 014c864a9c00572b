# The leprechaun's hide and seek in the glade: called, he comes on a rainbow and hides;
# found three times he stands again; given the honey he hides once more, is found three
# times and thanked, and leaves for good.
before() {
    prepare --player 0 demo --location glade
}
after() {
    # The rainbow rising from his first hiding place, the shrub right of the fairy ring,
    # over the plain meadow beside the shrub, above the pot of gold.
    check differs rainbow.bmp 1280 768 800 585 30 55 5e9e4a
    check progress ./orvendel --event HoneyAcquired --complete leprechaun
}
