# The workshop's robot dog put together and woken; the wand's tokens and ingredients
# dropped on its table, the tokens swapped into the ring and then the pentagram, and the
# forged wand taken.
before() {
    prepare --player 0 demo --location workshop --item inv_elements 1 --item inv_ash 1 \
        --item inv_feather 1 --item inv_twig 1
}
after() {
    # The whole dog before it wakes: its body, its head (part 0) and its near front leg
    # (part 5) fixed in their places, the last two still fading from their flash (the tin is
    # lit from above, so each point reads its own row).
    check shot dogwhole.bmp 1280 768 650 390 959da7 725 325 a2acb7 792 520 a5aebc
    # The pentagram's lines alight while the wand forges.
    check shot forging.bmp 1280 768 640 265 ffffff 640 470 ffffff
    check shot workshop7.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_robotdogparts --complete puzzle_wand \
        --complete-interaction puzzle_robotdogparts Puzzle \
        --complete-interaction puzzle_robotdogparts WakeDog --complete-interaction puzzle_wand Puzzle \
        --complete-interaction puzzle_wand TakeWand --event WandCreated --item inv_wand 1 1 --puzzles 2 0
}
