# The lair battle won: three rounds won already, so twelve rings stand with three left;
# "Begin" starts the fight, a click on the orb without a twin dissolves the last rings,
# "Battle" is complete, her portal opens and she escapes through it.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --scene-data lair_battle 03000000 --location lair
}
after() {
    # Four seconds after the pick the cage is gone (a ring stood at (440, 530)) and she
    # still floats in the middle.
    check shot lair.bmp 1280 768 440 530 1e1a2a
    check differs lair.bmp 1280 768 600 340 80 80 1e1a2a
    check progress ./orvendel --mode 1 --event EchantressRooftopEscape --scene-data lair_battle 04000000
}
