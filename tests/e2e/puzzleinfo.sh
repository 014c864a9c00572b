# The puzzle's instructions: the spinning emblem opens them over the darkened puzzle, a
# click anywhere closes them again.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location throne
}
after() {
    # The study's wall left of the board dark behind the instructions, then bare again.
    check differs puzzleinfo.bmp 1280 768 40 200 200 200 3a4f66
    refute differs puzzleclosed.bmp 1280 768 40 200 200 200 3a4f66
}
