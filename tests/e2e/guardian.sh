# The forest guardian in the bonus chapter, from the extras screen's bonus book: a click
# in the sky makes the demon strike; the five moon shards laid on their stones; the
# moonstone held from the bar does not provoke it; set in the demon's eye, the shards rise
# and 3 s later the guardian explodes.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --item inv_moonstone 1 --location guardian
}
after() {
    # The violet bolt over the demon's head, above its eye.
    check differs strike.bmp 1280 768 610 105 50 25 3a2240
    # No bolt while the stone is held: the head is plain along the strike's line.
    check shot nostrike.bmp 1280 768 636 125 3a2240 637 115 3a2240 638 108 3a2240
    # Clouds and smoke over the lawn below the shards.
    check differs explosion.bmp 1280 768 560 620 160 40 2a3a26
    check progress ./orvendel --mode 1 --event MoonStoneSet --event GuardianDefeated
}
