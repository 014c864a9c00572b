# The end of the game: in the throne room the rose on the left banner; 13 s later the
# conclusion, clicked through to the title; there Escape and "Yes" end the program.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --event ThroneVarrokSeen --event ThroneVarrokReleased --location throne
}
after() {
    # The panel, right of the text column, clear of the petals.
    check shot conclusion.bmp 1280 768 1200 300 4a2040
    check progress ./orvendel --event GameComplete --event GameConclusionShown --high-score demo --extras-unlocked
}
