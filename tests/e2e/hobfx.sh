# The effects of the cottage search: the pop of a found object, the marks of clicks that
# find nothing and the ink penalty after the fifth miss in a row.
before() {
    prepare --player 0 demo --location village
}
after() {
    # The apple springs out where the view already hides it, over the wall.
    check differs pop.bmp 1280 768 222 182 16 16 c8b48a
    # The penalty's ink over the bare wall, away from the five crosses.
    check differs splatter.bmp 1280 768 600 420 80 40 c8b48a
}
