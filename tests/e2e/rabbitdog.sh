# The rabbit hole's pieces turned and swapped home, its lid open on the book, left by
# Escape; the robot dog's bones dragged apart until they fit, the dog woken.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # Piece 0 (red) home in socket 0 at the hinge; the hole dark where the lid lay.
    check shot rabbitsolved.bmp 1280 768 549 120 c0392b 450 550 1a1008
    # The dog's eye aglow; the closed lid over the compartment (its tin lit from above;
    # the green felt bed while open).
    check shot robotdogsolved.bmp 1280 768 128 128 8bffff 600 260 9eacad
    check shot workshop.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_rabbithole --complete puzzle_robotdog \
        --puzzles 1 0
}
