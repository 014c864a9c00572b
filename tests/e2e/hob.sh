# The cottage search as a player meets it: the ink penalty after five quick misses, half
# the objects found, Escape back to the village with the search kept, the other half
# found on the way back in, and the search completed with its best time.
before() {
    prepare --player 0 demo --location village
}
after() {
    # The penalty's ink over the bare wall, away from the five crosses.
    check differs penalty.bmp 1280 768 600 420 80 40 c8b48a
    check progress ./orvendel --complete demo_hob --event HobDone --location village --best-time 0
}
