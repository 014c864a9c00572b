# The cold pass's bridge: the boots taken, the enchantress shows up over the pass and the
# bridge blows apart while the view zooms towards it; no click is taken until the view
# has eased back, and later visits find the bridge gone.
before() {
    prepare --player 0 demo --location coldpass
}
after() {
    # The enchantress's robe over the pass 4 s after the boots; still at the pass, the
    # door's click taken by nothing.
    check holds enchantress.bmp 1280 768 740 300 80 120 332e61
    check progress ./orvendel --event BridgeExploded --location coldpass
}
