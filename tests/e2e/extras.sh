# The extras screen from the title, on a player who has finished the game: the scores
# book opens its page over the screen (a dark band over the backdrop), Escape closes it;
# the novel book opens the novel, Page Down scrolls it twice, Escape closes it; the bonus
# book starts the bonus chapter with its opening story, skipped, which leads to the gate.
opening=none
before() {
    prepare --player 0 demo --extras-unlocked --location village
}
after() {
    # A page over the backdrop: its band darkens the table's flat front panel 2e1e12
    # right of the text.
    check differs scores.bmp 1280 768 1100 620 120 40 2e1e12
    check shot scores.bmp 1280 768 1200 600 150e08
    check differs novel.bmp 1280 768 1100 620 120 40 2e1e12
    check shot novel.bmp 1280 768 1200 600 150e08
    check progress ./orvendel --mode 1 --complete storyscene3 --location bonusgate
}
