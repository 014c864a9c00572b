# The zeppelin's flight: from the throne room the airship beside the right banner starts
# it; two shots a second apart show the clouds and the airship moving; it cannot be
# skipped and lands in the throne room.
before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate \
        --event ThroneVarrokSeen --location throne
}
after() {
    check changed flight1.bmp flight2.bmp 0 0 1280 768
    check progress ./orvendel --complete zeppelinflight --location throne
}
