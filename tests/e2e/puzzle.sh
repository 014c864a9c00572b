# The demo puzzle from the throne room's cabinet: its skip meter, its instructions behind
# the emblem, a pull of the lever that stays saved across leaving, and the second pull
# that solves it and leads back to the throne room.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --event ThroneVarrokSeen --location throne
}
after() {
    # The puzzle's floor, and the meter over it.
    check shot skipmeter.bmp 1280 768 20 620 24323f
    check differs skipmeter.bmp 1280 768 560 700 160 40 24323f
    # The study's wall left of the board dark behind the instructions, then bare again.
    check differs puzzleinfo.bmp 1280 768 40 200 200 200 3a4f66
    refute differs puzzleclosed.bmp 1280 768 40 200 200 200 3a4f66
    # The lever up before its first pull; down when the puzzle is entered again.
    check shot puzzleclosed.bmp 1280 768 640 340 8b5a2b
    check shot lever.bmp 1280 768 640 340 3a3a3a
    # The lever down after the second pull, its knob low on the board.
    check shot demosolved.bmp 1280 768 640 340 3a3a3a 640 400 d4af37
    check progress ./orvendel --event DemoPuzzleSolved --location throne --complete puzzle_demo --puzzles 1 0
}
