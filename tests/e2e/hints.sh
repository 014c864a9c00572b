# The hint mirror in the village: the streaks circle the pouch in the grass (the last of
# the yard's equal pickups, none of which serves an objective); then the key,
# dropped on the gate through the bar, opens it, the open gate names the throne room
# under the pointer, and a click there walks through.
before() {
    prepare --player 0 demo --location village
}
after() {
    # The streaks' orbit, radius 100 about the pouch, over the grass left of it.
    check differs hint.bmp 1280 768 350 560 70 140 6db353
    # The name box at the pointer plus (12, 20) over the light through the open gate.
    check differs locname.bmp 1280 768 656 362 22 12 fff1a8
    check progress ./orvendel --location throne --hints-used 1 --event GateOpen
}
