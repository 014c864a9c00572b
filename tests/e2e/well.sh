# The well's zoom and its bucket, with the key already taken from the grass.
before() {
    prepare --interaction village_yard TakeKey --location village
}
after() {
    # The window open over the dimmed village (grass where the key lay), the bucket in it
    # beside the well's water, and the padlock over the hint mirror's glass (its brass body
    # and dark keyhole under the mirror's front); then the water where the bucket was; then
    # the village again once the window closed by itself.
    check shot wellopen.bmp 1280 768 300 620 111b0d 640 360 8b5a2b 540 336 1f3b57 186 702 bcaf79 197 703 6f767c
    check shot wellsearched.bmp 1280 768 640 360 1f3b57
    check shot wellclosed.bmp 1280 768 300 620 6db353 540 336 9a9a9a
    check progress ./orvendel --item Key 1 1 --event WellSearched --location village
}
