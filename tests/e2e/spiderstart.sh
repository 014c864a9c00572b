# The throne room's spider battle begins: a click between the banners opens the zoomed
# view, the sword dropped there brings the spider down on its ropes, one strike on its head.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --item Sword 1 --event ThroneVarrokSeen --location throne
}
after() {
    # The close-up covers the room: its floor, its right banner and its wall where the
    # room has its floor, wall and doorway.
    check shot closeup.bmp 1280 768 1000 700 3e1f4a 1200 300 2e518b 1050 520 5b2c6f
    # The spider landed under the zoom: its head where the wall shows before, left of
    # the throne, between the ropes and below them.
    check differs spider.bmp 1280 768 410 300 120 60 5b2c6f
    check progress ./orvendel --event ExcaliburDropped --scene-data throne_spider -
}
