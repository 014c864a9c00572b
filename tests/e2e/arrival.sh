# The arrival in the village on a profile that has not been there yet: the visit is
# awarded on entry and the objectives banner announces the yard's objective over the sky,
# while the yard's key lies on the village's picture, drawn once beneath it.
before() {
    prepare --player 0 demo --location village
}
after() {
    check differs banner.bmp 1280 768 440 160 400 60 9fd3f5
    check shot banner.bmp 1280 768 300 620 d9a520
    check progress ./orvendel --event VillageVisited
}
