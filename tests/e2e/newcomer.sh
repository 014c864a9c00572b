# What a newcomer reads: the names of the village's links and of three workshop
# cabinets in the name box, the journal, the guide (both tabs) and the options. The
# shots stay in the scenario's folder for a look (PLAYDEMO_KEEP=folder).
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location village
}
# The name box's white text inside the box at the pointer (x, y) + (12, 20).
named() {
    check holds "$1" 1280 768 $(($2 + 18)) $(($3 + 26)) 40 16 ffffff
}
after() {
    named name_throne.bmp 640 330
    named name_cottage.bmp 1010 355
    named name_creek.bmp 295 310
    named name_canopy.bmp 210 90
    named name_workshop.bmp 970 198
    named cabinet_birds.bmp 235 90
    named cabinet_keys.bmp 715 210
    named cabinet_toymaker.bmp 1035 330
    # Off every link no box shows.
    refute holds noname.bmp 1280 768 818 626 40 16 ffffff
    # Dark ink on the paper: the journal's right page, the guide's heading, its help page;
    # no white text on the journal's page.
    check holds journal.bmp 1280 768 672 180 380 40 3a2414
    refute holds journal.bmp 1280 768 672 180 380 40 ffffff
    check holds guide.bmp 1280 768 500 215 300 20 3a2414
    check holds guidehelp.bmp 1280 768 340 260 500 40 3a2414
    # The guide's book and cover keep within 384 px of its middle, where a click leaves
    # it open: beside it at (1040, 580) the scene shows, not its page. The journal's pages
    # reach down to their corners, and below its cover (from y 688) the scene shows.
    refute shot guide.bmp 1280 768 1040 580 efe0bc
    check shot journal.bmp 1280 768 270 600 f3e6c4
    refute shot journal.bmp 1280 768 640 720 5a3a1a
    # The mirror's turning frame leaves no outline on the grass above the panel.
    refute differs noname.bmp 1280 768 120 612 160 22 6db353
    # In the cottage the mirror's tip stands above the clue list (from y 638).
    check holds hobtip.bmp 1280 768 220 600 540 38 ffffff
}
