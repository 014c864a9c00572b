# The forge's close-ups: the gauge opened, its valve and lever worked, one button pressed
# at the wrong angle, then the needle dragged round the dial to each button's notch and
# the button pressed; the rose pedestal opened and its five roses touched, the eye awake
# after the fourth.
before() {
    prepare --player 0 demo --location forge
}
after() {
    # The awake eye's red pupil in the middle of its picture.
    check shot eye.bmp 1280 768 640 268 c02040
    check progress ./orvendel --complete forge_gauge --complete forge_pedestal
}
