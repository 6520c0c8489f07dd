#include "classic_slots/china/ChinaSlotsScene.h"

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"

using namespace machine_scene;

namespace {

// The wheels of the giant symbol's reels, stopped together, and the last wheel, stopped after them.
constexpr size_t kFirstMiddle = ChinaTheme::kBlockFirstReel;
constexpr size_t kLastMiddle = ChinaTheme::kBlockFirstReel + ChinaTheme::kBlockReels - 1;
constexpr size_t kLastReel = kLastMiddle + 1;
// Each group of reels is told to stop this long after the reel before it landed.
constexpr float kGroupStopDelay = 0.1f;

}  // namespace

ChinaSlotsScene::ChinaSlotsScene() {
    addPart<TicketEvent>();
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        m_middleReelsStopping = false;
        startReels(next);
    });
}

void ChinaSlotsScene::stopAfterLanding(size_t n, float /*delay*/) {
    if (n == 0 && !m_middleReelsStopping) {
        sound()->playRollStop();
        stopMiddleReels(kGroupStopDelay);
    } else if (n == kLastMiddle) {
        sound()->playRollStop();
        stopWheel(kLastReel, kGroupStopDelay);
    }
}

void ChinaSlotsScene::hurryWheels(float /*step*/) {
    // Reel 0 keeps its own stop and reel 5 waits for reel 4.
    bool rolling = false;
    for (size_t wheel = kFirstMiddle; wheel <= kLastMiddle && wheel < getColumns().size(); ++wheel)
        rolling = rolling || getColumns()[wheel]->isRolling();
    if (rolling && !m_middleReelsStopping) stopMiddleReels(kStopStep);
}

void ChinaSlotsScene::stopMiddleReels(float delay) {
    m_middleReelsStopping = true;
    for (size_t wheel = kFirstMiddle; wheel <= kLastMiddle; ++wheel) stopWheel(wheel, delay);
}

void ChinaSlotsScene::markFreeSpinCell(size_t reel, int row) {
    // The scatter stays shown under its mark.
    showScatterMark(cellPosition(reel, row));
}

void ChinaSlotsScene::showScatterMark(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    const auto scatter = getItemMap().find(t.scatter);
    eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName(
        scatter != getItemMap().end() ? scatter->second.imgName : t.frame("item_scatter"));
    mark->setPosition(point);
    getAnimLayer()->addChild(mark);
    mark->runAction(forever(frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 0.1f)));
    showSelectFrame(point);
}

void ChinaSlotsScene::logFreeSpinsWon() const {
    eng::log("m_spinData[m_spinData.size()-1].winFreeCount->%d", lastRecord().winFreeCount);
}

void ChinaSlotsScene::showWinFreeSpin() {
    logFreeSpinsWon();
    ClassicMachineScene::showWinFreeSpin();
}

void ChinaSlotsScene::showWinMoreFreeSpin() {
    logFreeSpinsWon();
    ClassicMachineScene::showWinMoreFreeSpin();
}
