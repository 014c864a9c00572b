# The ambient effects of the places beyond the village: up the tall tree into the canopy,
# then from place to place through the doorway on the right of each, back to the village.
# In each place two shots half a second apart must differ where its effects move; in the
# cottage exterior the cellar is solved first, so its bats fly. The gate is still shut:
# the banner that hangs on the wall once it opens is not there yet.
before() {
    prepare --player 0 demo --event CanopyFlashback --location village
}
after() {
    check shot banner0.bmp 1280 768 430 270 9a9a9a
    # Where each place's effects move (content/README.md lists the areas).
    check changed canopya.bmp canopyb.bmp 512 64 320 192
    check changed hayfielda.bmp hayfieldb.bmp 384 0 256 128
    check changed townsquarea.bmp townsquareb.bmp 560 320 600 260
    check changed coldpassa.bmp coldpassb.bmp 256 384 640 320
    check changed cottageexteriora.bmp cottageexteriorb.bmp 600 100 500 280
    check changed witchboga.bmp witchbogb.bmp 256 0 768 192
    check progress ./orvendel --event CellarBats --journal Journal_Bats --location village
}
