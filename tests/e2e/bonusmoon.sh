# The bonus chapter's guardian clearing: the guardian explodes on entry (its five shards and
# the moonstone are in place; the forest's fog is lit away), the moonstone comes down and
# bursts into a ring of shards round the ice crystal; the crystal taken, the shards fall;
# at the forest's edge the tree burns.
opening=none
before() {
    prepare --player 0 demo --mode 1 --extras-unlocked --item inv_moonstone 1 \
        --interaction guardian_stone Shard1 --interaction guardian_stone Shard2 \
        --interaction guardian_stone Shard3 --interaction guardian_stone Shard4 \
        --interaction guardian_stone Shard5 --interaction guardian_stone SetStone \
        --interaction forest_fog Brazier1 --interaction forest_fog Brazier2 \
        --interaction forest_fog Brazier3 --interaction forest_fog Brazier4 \
        --interaction forest_fog Brazier5 --location guardian
}
after() {
    # The ice crystal hangs where the stone burst.
    check holds moon.bmp 1280 768 560 200 160 200 8fe6ff
    # Taken: a second later no crystal is left there (the one taken has flown to the bar).
    refute holds taken.bmp 1280 768 560 200 160 200 8fe6ff
    # The flames over the tree, where its trunk shows plain without them.
    check differs tree.bmp 1280 768 780 340 36 55 3a2a1a
    check progress ./orvendel --mode 1 --event IceCrystalAvailable --event IceCrystalAcquired
}
