# The title character's last soul shard: in the throne room, once the spider is
# defeated, a click on the shard during his encounter does nothing; once the encounter is
# over the shard drops, lightning strikes from it and everything bursts outwards; he is
# released, and the rose on the left banner ends the game.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --event GiantSpiderDefeated --location throne
}
after() {
    # The shard's glow over the throne's gold, 4 s after the click.
    check differs shard.bmp 1280 768 595 350 80 50 d4af37
    check progress ./orvendel --event ThroneVarrokSeen --event ThroneVarrokFreed --event ThroneVarrokReleased \
        --event ThroneVarrokRose --event GameConclusionShown
}
