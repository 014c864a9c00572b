# A player who opened the gate and went through it comes back: from the title straight
# to the throne room.
before() {
    prepare --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --event ThroneVarrokSeen --location throne
}
after() {
    check shot secondrun.bmp 1280 768 950 300 5b2c6f
    check progress ./orvendel --item Key 1 0 --event GateOpen --location throne
}
