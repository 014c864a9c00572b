# The journal button after the journal's map tab and Escape: with the gate's entry read it
# is clear, the dimmed book of the panel's art beneath showing, and its lit picture comes
# back while the pointer rests on it, as after any other close; the entry stays read in
# the saved progress.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location village
}
after() {
    check shot dark.bmp 1280 768 1083 675 8b8473
    check shot lit.bmp 1280 768 1083 675 e8dcc0
    check progress ./orvendel --journal-read
}
