# The cave before its prisoner is freed: three eyes look out of the cracks in the wall,
# blinking now and then, each drawn from its picture (the open eye amber in its dark crack,
# never a bare bar).
before() {
    prepare --player 0 demo --event CaveVarrokSeen --location cave
}
after() {
    # Each eye's crack and its amber, within 2 s of entering (the first blink comes later):
    # the upright one at (758, 315), the tilted one at (712, 340), the level one at (768, 258).
    for box in "742 283 32 64" "680 322 64 36" "728 244 80 28"; do
        # shellcheck disable=SC2086
        check holds eyes.bmp 1280 768 $box 14161c
        # shellcheck disable=SC2086
        check holds eyes.bmp 1280 768 $box f2cf6a
    done
}
