#include "classic_slots/zeus/ZeusSlotsScene.h"

#include <string>

#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/zeus/ZeusTheme.h"

using namespace machine_scene;

namespace {

// A growing wild: its first frames while it moves to the reel's middle row, then the rest, this
// many times over (as good as for ever: the next emptying of the effect layer ends it).
constexpr int kGrowStartFrames = 3;
constexpr int kGrowFrames = 31;
constexpr int kGrowRepeats = 100;
constexpr float kGrowFrameTime = 1.0f / 15;
constexpr float kGrowMoveSeconds = 0.2f;
// The chain goes on this long after the wilds started growing.
constexpr float kGrowSeconds = 1.0f;

}  // namespace

ZeusSlotsScene::ZeusSlotsScene() {
    addPart<TicketEvent>();
    // A scatter still playing its landing keeps its cell hidden under it.
    keepLandedCellsHidden();
    addWildGrowthStep([this] { return wildGrowth(); });
}

ClassicMachineScene::WildGrowth ZeusSlotsScene::wildGrowth() {
    WildGrowth growth;
    growth.then = [this] { showGrid(lastRecord().matrix); };
    if (spinState().records.size() < 2) return growth;
    growth.wait = kGrowSeconds;
    growth.sound = "sound/zeus_scale";
    const SlotsTheme& t = theme();
    const std::vector<std::vector<int> >& wilds = firstRecord().wildMatrix;
    for (size_t i = 0; i < static_cast<size_t>(t.board.reelCount()); ++i) {
        for (int row = 0; row < t.board.rows(static_cast<int>(i)); ++row) {
            if (cellOf(wilds, i, static_cast<size_t>(row)) != 1) continue;
            GrowingWild wild;
            wild.from = cellPosition(i, row);
            wild.to = cellPosition(i, 1);
            wild.pattern = t.framePattern("wild_long_anim");
            wild.moveFrames = kGrowStartFrames;
            wild.frames = kGrowFrames;
            wild.frameTime = kGrowFrameTime;
            wild.passes = kGrowRepeats;
            wild.moveSeconds = kGrowMoveSeconds;
            growth.wilds.push_back(wild);
            break;
        }
    }
    return growth;
}

void ZeusSlotsScene::showWinFreeSpin() {
    getStopAnimLayer()->removeAllChildren();
    ClassicMachineScene::showWinFreeSpin();
}

void ZeusSlotsScene::showWinMoreFreeSpin() {
    getStopAnimLayer()->removeAllChildren();
    ClassicMachineScene::showWinMoreFreeSpin();
}
