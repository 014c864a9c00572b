before() {
    prepare --player 0 demo --interaction village_yard TakeKey --interaction village_yard OpenGate --location village
}
after() {
    cp ./*.bmp /tmp/shots52/
    check progress ./orvendel --hints-used 1 --journal-read
}
