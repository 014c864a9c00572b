# Up the lane from the town square: under the willow the vines are cut and it weeps, its
# soul shard shown from the standing stone and taken; in the forge the hearth lit smokes
# the chimney and the honey warmed runs; in the west street the toy maker's key falls; in
# the tavern the bear's head is restored and three swaps put the heads in order, which
# unlocks the blunderbuss.
before() {
    prepare --player 0 demo --location willow
}
after() {
    # The tears' white heads under the crown (the drifting dust there is dim); the
    # shard's white core below it.
    check holds tears.bmp 1280 768 160 100 710 200 ffffff
    check holds shard.bmp 1280 768 555 535 30 30 f8f8f8
    # The hearth's flames; dark smoke drifting left of the chimney over the smithy's wall;
    # honey oozing off the pot.
    check holds forge.bmp 1280 768 736 560 12 12 ffd060
    check holds forge.bmp 1280 768 700 250 110 130 383838
    check differs forge.bmp 1280 768 292 484 28 26 7a6a58
    # The toy maker's key lying on the cobbles where it came to rest.
    check holds key.bmp 1280 768 410 578 36 6 d9a520
    check progress ./orvendel --event AcquireSoulShard1 --event ToyMakerKeyFallen --event AnimalHeadsArranged \
        --complete blunderbuss
}
