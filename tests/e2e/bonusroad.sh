# The bonus chapter's chain by input, the extras unlocked and no bonus progress: the bonus
# book, its story skipped, the gate's moonstone, the guardian's shards and stone, the ice
# crystal, the phoenix dragon frozen by the crystal, the death orb, the forest's edge, the
# bog's tentacles and the orb dropped among them.
# shellcheck source=raisederror.bash
source "$here/raisederror.bash"
opening=none
before() {
    prepare --player 0 demo --extras-unlocked
}
after() {
    check holds stonetaken.bmp 1280 768 240 520 16 12 3d5a3a
    check progress ./orvendel --mode 1 --event MoonStoneSet --event GuardianDefeated --event IceCrystalAcquired \
        --event PhoenixDefeated --event DeathOrbAcquired --event DeathOrbDropped \
        --event BogTentaclesRemoved --location witchbog
    check_no_raised_error
}
