# The zeppelin's road by input from the cold pass, the zeppelin puzzle solved: the boots
# bring the enchantress, who blows up the bridge; on to the cliff, the zeppelin launched,
# struck and blown up; the flight on to the castle grounds, the crash, and the repair.
# shellcheck source=raisederror.bash
source "$here/raisederror.bash"
before() {
    prepare --player 0 demo --event ZeppelinPuzzleSolved --location coldpass
}
after() {
    check progress ./orvendel --location castlegrounds --event BridgeExploded --event ZeppelinLaunched \
        --event ZeppelinCrashed --event CastleZeppelinRepaired
    check_no_raised_error
}
