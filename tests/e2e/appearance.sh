# The Enchantress in the cottage: called, she takes the scene for 25.5 s (the window
# clicked meanwhile does nothing), her bust speaks through her portal, and she leaves her
# smoke; the window lets it out and opens the garden, and the rose calls the phoenix.
before() {
    prepare --player 0 demo --location cottageinterior
}
after() {
    # Her bust's pale face in front of her portal; her smoke over all of the wall beside
    # the chimney breast; the phoenix swelling over the wall.
    check holds bust.bmp 1280 768 560 250 160 200 e8d0c0
    refute holds smoke.bmp 1280 768 260 375 100 100 5a4636
    check differs rose.bmp 1280 768 600 340 80 80 5a4636
    # The phoenix in flame colours over the room: a red wing tip, the golden breast, a
    # red tail plume and the red heart of a tail feather's golden eye.
    check shot rose.bmp 1280 768 335 40 f55d3e 640 330 ffc95a 600 420 f0473a 505 610 db3e32
    check progress ./orvendel --event CottageEnchantressVanish --event CottageGardenOpen \
        --event CottageSmokeRemoved --event PhoenixRose --event GardenDoorSmashed
}
