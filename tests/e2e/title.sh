# The first start's title, nothing saved: the brand's logo during the intro, the menu
# after the flight, Escape and "No", Play and Escape on the profile screen (back to the
# menu without a player), then Exit and "Yes": the program ends.
opening=none
after() {
    # The logo's backdrop, away from its letters and text.
    check shot logo.bmp 1280 768 640 80 20304a
    # The badge at the menu's full opacity; the backdrop's night sky up to the right edge,
    # darkest overhead.
    check shot menu.bmp 1280 768 640 580 c9a227 1270 100 0a1226 1270 300 101b35
}
