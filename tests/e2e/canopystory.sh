# The canopy story played to its last panel: started by the village's sun, each panel is
# shot while it shows, and the last four are checked by the colours of their art; the
# story ends in the village.
before() {
    prepare --player 0 demo --location village
}
after() {
    # The lightning: the enchantress's violet robe on the right, the white of the bolts
    # round the prince on the left.
    check shot panel5.bmp 1280 768 810 600 7a2a8a
    check holds panel5.bmp 1280 768 300 200 300 300 ffffff
    # The orbs over the storm's violet, zoomed in on its bright heart; its dark cloud
    # under the skip text.
    check shot panel6.bmp 1280 768 1250 650 8a76c4 100 700 6e5aa8 1200 100 2a1f48
    check differs panel6.bmp 1280 768 500 300 300 200 8a76c4
    # The five shards circling on the left, tied to her raised hand; her robe.
    check shot panel7.bmp 1280 768 1020 500 7a2a8a 100 700 5a4890
    check holds panel7.bmp 1280 768 150 150 350 300 ffffff
    # The shard she keeps, its ribbons at the top right over the dark cloud; her face and
    # robe, the storm's bright heart behind her.
    check shot panel8.bmp 1280 768 350 300 d8c0d8 412 524 7a2a8a 700 60 b8a6e6 1200 150 2a1f48
    check holds panel8.bmp 1280 768 1000 0 280 300 ffffff
    check progress ./orvendel --event CanopyFlashback --complete storyscene2 --location village
}
