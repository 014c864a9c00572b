# The bonus chapter's witch hut: on arrival the Enchantress shows herself (the panel gone,
# no input) and speaks from her bust, then leaves her portal. Back to the gate and in
# again, the portal stands open at once and the appearance does not come back.
opening=none
before() {
    prepare --player 0 demo --mode 1 --extras-unlocked --location witchhut
}
after() {
    # Her bust's pale face; on the second visit the portal's bands over the wall.
    check holds bust.bmp 1280 768 400 300 120 120 e8d0c0
    check differs portal.bmp 1280 768 560 320 160 120 3b2f45
    # The doorway's name box at the pointer: the scene takes input at once.
    check differs name.bmp 1280 768 240 392 40 16 1a1410
    check progress ./orvendel --mode 1 --event HutEnchantressVanish --location witchhut
}
