# The Enchantress in the cottage: called, she takes the scene for 25.5 s (the window
# clicked meanwhile does nothing), her bust speaks through her portal, and she leaves her
# smoke; the window lets it out and opens the garden, and the rose calls the phoenix.
before() {
    prepare --player 0 demo --location cottageinterior
}
after() {
    # Her bust over the bare wall; her smoke over the wall right of the doorway; the
    # phoenix swelling over the wall.
    check differs bust.bmp 1280 768 560 250 160 200 5a4636
    check differs smoke.bmp 1280 768 300 375 60 100 5a4636
    check differs rose.bmp 1280 768 600 340 80 80 5a4636
    check progress ./orvendel --event CottageEnchantressVanish --event CottageGardenOpen \
        --event CottageSmokeRemoved --event PhoenixRose --event GardenDoorSmashed
}
