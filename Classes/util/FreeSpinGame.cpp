/*
 * Clears the side game's per-answer fields and looks up the current stage's target, with bounds
 * checked before the list is read.
 */
#include "util/FreeSpinGame.h"

void FreeSpinGame::reset() {
    count = 0;
    max = 0;
    bonus = 0;
    current_stage = 0;
    credits_to_award_s.clear();
    bonus_s.clear();
    stages.clear();
}

int FreeSpinGame::stageTarget() const {
    if (current_stage < 0 || static_cast<size_t>(current_stage) >= stages.size()) return 0;
    return stages[static_cast<size_t>(current_stage)];
}
