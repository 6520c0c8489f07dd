#pragma once
// Egypt's record: the values the classic template reads for this machine, and its two stacked
// symbols, each three cells high and drawn as three ids (top, middle and bottom part).
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/egypt/EgyptIdentity.h"

// One stacked symbol: its three part ids and the animation a complete stack plays over its cells.
struct EgyptStack {
    int top = 0;
    int middle = 0;
    int bottom = 0;
    // "<word>_<stem>_%d.png", `frames` of them.
    std::string stem;
    int frames = 0;
    // Seconds a frame when the stack fills rows 0 to 2, and when it fills rows 1 to 3.
    float upperFrameTime = 0;
    float lowerFrameTime = 0;
    // Where the animation sits from the centre of the stack's middle cell.
    eng::Vec2 offset;

    bool holds(int id) const { return id == top || id == middle || id == bottom; }
};

class EgyptTheme {
public:
    static constexpr int kGameId = kEgyptIdentity.gameId;
    // Each reel's strip: this many ordinary ids (1 to kStripSymbols) before, between and after
    // the two stacks.
    static constexpr int kStripRun = 30;
    static constexpr int kStripSymbols = 9;
    static constexpr int kStripLength = 3 * kStripRun + 6;

    static const SlotsTheme& get();
    // The pharaoh, then the cleopatra.
    static const std::vector<EgyptStack>& stacks();
    // A stack part of either stack.
    static bool isStackPart(int id);

    EgyptTheme() = delete;
};
