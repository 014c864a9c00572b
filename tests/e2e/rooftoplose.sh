# The rooftop battle lost: seven strikes taken already and the first spell cast at once;
# a sweep of clicks over the orb wall hits an orb without the spell's symbol, the spell
# orb strikes, and the eighth strike sends the player to the enchantress's lair.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --mode 1 --interaction rooftop_start Begin \
        --scene-data rooftop_battle 0100000007000000 --location rooftop
}
after() {
    check progress ./orvendel --mode 1 --location lair
}
