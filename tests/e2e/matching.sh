# The keys' and the threads' boards won by their pairs, each wanted object taken; both
# puzzles close and the workshop is back.
before() {
    prepare --player 0 demo --location workshop
}
after() {
    # Only the wanted key (kind 11) is left on the board, where key 0 hung before.
    check shot keyssolved.bmp 1280 768 656 448 4bd8c6 413 187 6b4a2a
    # Only the wanted spool (kind 23) is left, where spool 0 lay before.
    check shot threadsolved.bmp 1280 768 524 315 d84b8f 396 112 3d4a3a
    check shot workshop.bmp 1280 768 80 300 6b5a48
    check progress ./orvendel --location workshop --complete puzzle_keys --complete puzzle_thread \
        --item inv_towerkey 1 1 --item inv_redthread 1 1 --puzzles 2 0
}
