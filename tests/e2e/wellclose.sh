# The well's zoom closed by its own close button: a click inside the window, on the
# button, closes it (a click outside would close it anyway).
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location village
}
after() {
    # The bucket inside the open window; then the open gate again, the window closed.
    check shot wellopen.bmp 1280 768 640 360 8b5a2b
    check shot wellclosed.bmp 1280 768 640 360 fff1a8
}
