# The rooftop battle's first spell, kept for a look: the bonus book resumes the bonus
# chapter on the rooftop, where the enchantress waits; a click on her begins the battle,
# she casts, and a shot once the orbs are placed round her. With PLAYDEMO_KEEP=folder the
# shot stays there.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --location rooftop
}
after() {
    # The orbs and their wall over the rooftop's flat 2a2440 round her.
    check differs orbs.bmp 1280 768 300 200 680 400 2a2440
    check holds orbs.bmp 1280 768 0 0 1280 768 2a2440
    check progress ./orvendel --mode 1 --event EnchantressRooftopStart
}
