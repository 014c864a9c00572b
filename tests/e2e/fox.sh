# The canopy's fox and the hayfield's tin dog, then the town square's fountain: the meat
# put down beside the shard brings the fox, which eats it and runs off; the dog put down
# in the field runs off, leaps back, scares the crows away and blows apart; the fountain
# solved raises the fairies, their wands restored bring the angel back.
before() {
    prepare --player 0 demo --item inv_meat 1 --item inv_robotdog 1 --event CanopyFlashback --location canopy
}
after() {
    # The fox at the meat, over the canopy's flat green; the dog running to the right.
    check differs fox.bmp 1280 768 620 470 60 30 1f3a3a
    check differs dog.bmp 1280 768 1040 520 100 40 d8b45a
    # The fairies risen above the well; the angel's white wings where the sky showed.
    check differs fairies.bmp 1280 768 155 400 30 40 8a8478
    check holds angel.bmp 1280 768 115 90 40 40 e8e4dc
    check progress ./orvendel --event MysteryMeatEaten --event CrowsRemoved --event RobotDogDestroyed \
        --event FountainFairiesRaised --event FountainAngelRestored
}
