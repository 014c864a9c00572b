# The bonus chapter's bog and island: the death orb taken in the guardian's clearing, the
# tentacles shown in the bog and the orb dropped among them (it flies off over the bog
# while they wither), the three shells raise the stepping stones; on the island the kite
# struck by lightning, the poison and the whirlwind's essence.
opening=none
before() {
    prepare --player 0 demo --mode 1 --extras-unlocked --event GuardianDefeated \
        --interaction guardian_stone Shard1 --interaction guardian_stone Shard2 \
        --interaction guardian_stone Shard3 --interaction guardian_stone Shard4 \
        --interaction guardian_stone Shard5 --interaction guardian_stone SetStone \
        --interaction guardian_stone TakeCrystal --interaction guardian_stone ReleaseOrb \
        --interaction guardian_phoenix Battle --event PhoenixDefeated --location guardian
}
after() {
    # The orb arrived out over the bog: its violet body.
    check holds orbdrop.bmp 1280 768 660 255 30 40 5a2080
    # The nearest stepping stone stands; the bubbles have gone.
    check shot stones.bmp 1280 768 583 336 9a9488
    # The kite struck: lightning down its string over the plain sea.
    check differs kite.bmp 1280 768 520 240 38 32 1a2838
    check progress ./orvendel --mode 1 --event DeathOrbAcquired --event BogTentacleTipDropped \
        --event BogTentaclesRemoved --event BogStonesRaised --event KiteLightning \
        --event TentaclePoisonUsed --event AirEssenceAcquired
}
