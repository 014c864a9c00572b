# The in-game panel in the village after the gate opened: the mirror's tooltip, the
# journal read to its newest entry (the gate's, whose note the panel wrote on entering),
# the map from the journal's tab, the guide; in the cottage a hint from the mirror.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location village
}
after() {
    # The tooltip over the grass above the raised bar, right of the pouch; none below it.
    check differs mirrortip.bmp 1280 768 520 616 70 10 6db353
    refute differs mirrortip.bmp 1280 768 280 700 300 10 6db353
    # The journal button lit by the gate's entry: its glow keeps on the panel's right end,
    # the grass above it plain (the note's quill stands further right).
    refute differs mirrortip.bmp 1280 768 1008 612 100 28 6db353
    # The map's picture over the sky.
    check differs map.bmp 1280 768 700 100 150 60 9fd3f5
    check shot map.bmp 1280 768 1000 550 c9d6a3
    # The hint's streaks over the cottage's bare wall.
    check differs hint.bmp 1280 768 0 250 1010 220 c8b48a
    check progress ./orvendel --hints-used 1 --journal-read
    refute progress ./orvendel --hints-used 0
}
