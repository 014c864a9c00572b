# The rooftop battle won by input: from the first spell to the seventh, the orbs bearing
# the spell's symbols are clicked, cast after cast; her barriers burst, the wand strikes,
# and after the last spell she turns to stone under the zoom; the bonus chapter's
# conclusion follows.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --interaction rooftop_start Begin --location rooftop
}
after() {
    # Eight seconds after the last hit she is stone up to her head (body
    # 7a7a7a, head 8a8a8a) under the zoom, before the rooftop's flat 2a2440.
    check shot stone.bmp 1280 768 650 550 7a7a7a 640 380 8a8a8a 300 600 2a2440
    check differs stone.bmp 1280 768 600 300 80 160 2a2440
    check progress ./orvendel --mode 1 --event EnchantressDefeated2 --event BonusConclusionShown
}
