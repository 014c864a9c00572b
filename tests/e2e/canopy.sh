# The title character's spirit in the canopy: entering it the first time, his ghost shows
# in a dark frame while the view zooms towards it; 8 s into the zoom the flashback story
# plays, skipped, and the game goes back to the village. Up into the crown again, the
# encounter has been seen and does not come back.
before() {
    prepare --player 0 demo --location canopy
}
after() {
    # The top right corner, plain leaves without the encounter, darkened by its frame.
    check differs encounter.bmp 1280 768 1180 40 60 60 1f3a3a
    check progress ./orvendel --event CanopyFlashback --location canopy
}
