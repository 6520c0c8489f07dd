/*
 * Restores every field of the shared double-up record to its initial value; a new field needs its
 * own line here.
 */
#include "classic_slots/double_up/DoubleDataCenter.h"

void DoubleDataCenter::resetForTest() {
    collection3MInfo = Collection3MInfo();
    twinReels.clear();
    pools.clear();
    lastMax = jackpotWin = jackpotCount = jackpotMax = jackpotPool = 0;
    pointsPerBet.clear();
    christmasPool = 0;
}
