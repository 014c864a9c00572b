# The dialogs: the gate's voice line as a subtitle, the options from the pause dialog
# with the music turned down, back to the title, and the program's exit from there.
before() {
    prepare --interaction village_yard TakeKey --location village
}
after() {
    # The line centred at (640, 78) over the sky.
    check differs subtitle.bmp 1280 768 440 60 400 30 9fd3f5
    check progress ./orvendel --event GateOpen --location village --music-volume 0.4
    refute progress ./orvendel --music-volume 1
}
