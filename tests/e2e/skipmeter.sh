# The puzzle's skip meter: into the puzzle cabinet of the throne room, and back.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location throne
}
after() {
    # The puzzle's floor, and the meter over it.
    check shot skipmeter.bmp 1280 768 20 620 24323f
    check differs skipmeter.bmp 1280 768 560 700 160 40 24323f
    check progress ./orvendel --location throne
}
