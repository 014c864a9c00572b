# The throne room's spider fight mid-round, kept for a look: the sword dropped in the
# zoomed view brings the spider down, one strike on its head, and a shot a few seconds
# into the round. With PLAYDEMO_KEEP=folder the shot stays there.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --item Sword 1 --event ThroneVarrokSeen --location throne
}
after() {
    # The fight in the throne room: its wall round the spider, which has come down on
    # its ropes (the battle keeps its state).
    check holds fight.bmp 1280 768 0 0 1280 640 5b2c6f
    check progress ./orvendel --event ExcaliburDropped --scene-data throne_spider -
}
