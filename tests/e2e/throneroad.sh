# The throne room by input from its entry, the gate done and the sword in the bar: the
# spirit's encounter, the spider battle won, the last shard and the release, the rose on
# the banner and the conclusion to its end.
# shellcheck source=raisederror.bash
source "$here/raisederror.bash"
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --item Sword 1 --location throne
}
after() {
    check progress ./orvendel --event ThroneVarrokSeen --event ExcaliburDropped --event GiantSpiderDefeated \
        --complete throne_spider --scene-data throne_spider 04000000 --event ThroneVarrokFreed \
        --event ThroneVarrokReleased --event ThroneVarrokRose --event GameConclusionShown
    check_no_raised_error
}
