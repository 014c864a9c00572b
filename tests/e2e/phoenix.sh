# The phoenix dragon in the bonus chapter, from the extras screen's bonus book, the guardian
# defeated and its crystal taken: the orb released, the dragon shows in its wall of fire;
# the crystal thrown over the fireballs' path until all eight are frozen; the dragon
# shatters and its feather is picked up.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --event GuardianDefeated \
        --interaction guardian_stone TakeCrystal --location guardian
}
after() {
    # The dragon over the night sky in the middle of the clearing.
    check differs phoenix.bmp 1280 768 580 380 80 80 1c2438
    check progress ./orvendel --mode 1 --event PhoenixDefeated --event PhoenixFeatherFallen \
        --complete guardian_phoenix --item inv_feather 1 1
}
