# The throne room's spider battle ends: resumed after its third rope, the battle is won by
# a sweep of clicks over the room, and cannot be lost.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --interaction throne_spider DropSword --scene-data throne_spider 03000000 \
        --event ThroneVarrokSeen --location throne
}
after() {
    check progress ./orvendel --event GiantSpiderDefeated --complete throne_spider --scene-data throne_spider 04000000
}
