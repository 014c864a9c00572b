# The cliff top: the ready zeppelin launched, the enchantress strikes, the zeppelin sails
# out, explodes and burns while the screen shakes, and the game travels on to the castle
# grounds, where it crashes; once the view has settled the butler repairs it.
before() {
    prepare --player 0 demo --event ZeppelinPuzzleSolved --event CaveRope --location cliff
}
after() {
    # The zeppelin's fire over the plain sky 16 s after the launch.
    check differs explosion.bmp 1280 768 600 120 80 80 8fb0c8
    # A second into the crash the swaying view lifts the lawn's edge over the wall's foot;
    # settled, the lawn is plain there.
    check differs crash.bmp 1280 768 700 450 100 30 4a6a4a
    refute differs settled.bmp 1280 768 700 450 100 30 4a6a4a
    check progress ./orvendel --location castlegrounds --event ZeppelinCrashed --event CastleZeppelinRepaired \
        --no-event CaveRope
}
