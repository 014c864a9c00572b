# The leprechaun's hide and seek in the glade: called, he comes on a rainbow and hides;
# found three times he stands again; given the honey he hides once more, is found three
# times and thanked, and leaves for good.
before() {
    prepare --player 0 demo --location glade
}
after() {
    # The rainbow rising from his first hiding place over the plain meadow between the
    # fairy ring and the hiding place he goes to next, above the pot of gold, the shadow
    # itself faded.
    check differs rainbow.bmp 1280 768 800 480 150 120 5e9e4a
    check progress ./orvendel --event HoneyAcquired --complete leprechaun
}
