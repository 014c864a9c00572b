# The castle's hall rooms: in the dark foyer two emblems flare the lamps, then the foyer
# is lit, the cobweb blown away and the purple egg made; in the dining room the painting
# burns and the dinner appears; through the jewelry room to the courtyard, where the
# hedge is cut in two steps and the niche behind it exposed, and the red egg made and taken.
before() {
    prepare --player 0 demo --event PhoenixWandAcquired --event CourtyardVarrokSeen --location foyer
}
after() {
    # Lamp 0 dark, then glowing in the flare; the egg over its crest once the foyer is lit.
    check changed dark.bmp flare.bmp 115 95 40 40
    check differs egg.bmp 1280 768 262 352 32 40 5a4a6a
    check progress ./orvendel --event FoyerWebDestroyed --event DiningPaintingBurned --event DinnerRevealed \
        --event RoseNicheExposed --event RedEggAcquired
    # The wild hedge's crown, then the wall above the clipped box; the box before the niche,
    # then the niche's ledge.
    check differs hedge.bmp 1280 768 720 340 20 10 6d7d89
    check shot trimmed.bmp 1280 768 730 345 6d7d89
    check changed trimmed.bmp niche.bmp 690 420 50 30
    check shot niche.bmp 1280 768 715 461 7e8894
}
