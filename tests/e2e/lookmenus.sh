# The menus under the pointer, kept for a look: each word of the title's menu with its
# glow lit, the profile screen's rows (a player's and a free one) pointed at, and the
# options dialog's "Accept" pointed at, held down and at rest. With PLAYDEMO_KEEP=folder
# the shots stay there.
opening=none
before() {
    prepare --player 0 demo
}
after() {
    # Options lit: its glow ends above the copyright notice, where the mound shows; the
    # badge's gold frame above the words.
    check shot options.bmp 1280 768 560 726 162436 640 580 c9a227
    # "Accept" pointed at and held: its warm face within the gold rim; "Cancel" at rest.
    check shot accept.bmp 1280 768 900 600 836439 890 578 f2d16b 700 600 6e5030
    check shot acceptheld.bmp 1280 768 900 600 836439 890 578 f2d16b
    check shot cancel.bmp 1280 768 900 600 6e5030 700 600 836439
    # The player's row pointed at: its box over the name's foot, one line along the row's
    # foot, none beside the row.
    check shot playerrow.bmp 1280 768 460 322 504740 460 342 dcbe5d 440 343 291d14 840 343 291d14
    # The free row pointed at; the player's row at rest keeps its line.
    check shot freerow.bmp 1280 768 460 390 504740 460 343 d4af37 460 322 291d15
}
