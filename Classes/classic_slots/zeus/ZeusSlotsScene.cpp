#include "classic_slots/zeus/ZeusSlotsScene.h"

#include <string>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Value.h"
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
    afterSpinChain().insertAfter("landing", "wild growth",
                                 [this](const StepChain::Next& next) { wildGrowth(next); });
}

void ZeusSlotsScene::wildGrowth(const StepChain::Next& next) {
    const auto turn = [this, next] {
        showGrid(lastRecord().matrix);
        next();
    };
    if (spinState().records.size() < 2) {
        turn();
        return;
    }
    if (growWilds()) sound()->playSound(getResPath("sound/zeus_scale").c_str(), false);
    runAction(after(kGrowSeconds, turn));
}

bool ZeusSlotsScene::growWilds() {
    const SlotsTheme& t = theme();
    const std::vector<std::vector<int> >& wilds = firstRecord().wildMatrix;
    const std::string pattern = t.framePattern("wild_long_anim");
    bool grew = false;
    for (size_t i = 0; i < static_cast<size_t>(t.board.reelCount()); ++i) {
        for (int row = 0; row < t.board.rows(static_cast<int>(i)); ++row) {
            if (cellOf(wilds, i, static_cast<size_t>(row)) != 1) continue;
            eng::Sprite* wild = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
            wild->setPosition(cellPosition(i, row));
            getAnimLayer()->addChild(wild);
            eng::Animation* start =
                eng::Animation::createWithFrameNamePattern(pattern, 0, kGrowStartFrames - 1, kGrowFrameTime);
            eng::Animation* body = eng::Animation::createWithFrameNamePattern(
                pattern, kGrowStartFrames, kGrowFrames - 1, kGrowFrameTime);
            wild->runAction(eng::Sequence::create(
                eng::Spawn::create(
                    {eng::MoveTo::create(kGrowMoveSeconds, cellPosition(i, 1)), eng::Animate::create(start)}),
                eng::Repeat::create(eng::Animate::create(body), kGrowRepeats)));
            grew = true;
            break;
        }
    }
    return grew;
}

void ZeusSlotsScene::showWinFreeSpin() {
    getStopAnimLayer()->removeAllChildren();
    ClassicMachineScene::showWinFreeSpin();
}

void ZeusSlotsScene::showWinMoreFreeSpin() {
    getStopAnimLayer()->removeAllChildren();
    ClassicMachineScene::showWinMoreFreeSpin();
}
