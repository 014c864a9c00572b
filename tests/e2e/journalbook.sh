# The journal button at rest after the journal and its guide: with every entry read the
# button itself is clear, and the panel's art beneath shows its book dimmed (the plain
# plate 8b6a3a it once was would show no book). In the journal a second in, the map tab's
# face is dark round its caption, under the tabs' glow at its height, and the glow keeps
# on the tabs: the board shows below them. Pointed at, the left page's corner lights a
# fold on the page, the board beside it.
before() {
    prepare --player 0 demo --location village
}
after() {
    check shot journal.bmp 1280 768 740 650 3a2414 430 680 4a2e16 840 680 4a2e16
    check shot corner.bmp 1280 768 240 585 f4dc9c 212 600 5a3a1a
    # The dimmed book's label on the plate and its spine on the panel's right end.
    check shot rest.bmp 1280 768 1083 675 8b8473 1040 690 220b06
    refute shot rest.bmp 1280 768 1083 675 8b6a3a
    check progress ./orvendel --journal-read
}
