#pragma once
// The free-spin or star-collect side game of the player-information answer.
#include <string>
#include <vector>

class FreeSpinGame {
public:
    int count = 0;
    int max = 0;
    // Targets of the stages when the server sends "max" as a list.
    std::vector<int> stages;
    int bonus = 0;
    int credits_to_award = 0;
    std::string credits_to_award_s;
    std::string bonus_s;
    int leftTime = 0;
    int current_stage = 0;

    // Clears what every answer sends again; `credits_to_award` and `leftTime`
    // keep their values until an answer carries new ones.
    void reset();

    // The target of `current_stage` in `stages`. The stage comes from the
    // server, so an index outside the list reads as no target (0).
    int stageTarget() const;
};
