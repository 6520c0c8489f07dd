#include "classic_slots/egypt/EgyptSlotsScene.h"

#include <string>

#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Value.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "util/Util.h"

using namespace machine_scene;

EgyptSlotsScene::EgyptSlotsScene() {
    addPart<TicketEvent>();
    // The landing hides no symbol, so the cells need not be shown again.
    keepLandedCellsHidden();
    // With free spins won the five-of-a-kind line waits for the lines step.
    afterSpinChain().replace("five of a kind", [this](const StepChain::Next& next) {
        checkWinKind(next, !m_spinState.winFree && !m_spinState.winMoreFree);
    });
}

std::vector<int> EgyptSlotsScene::reelStrip(int reel) {
    // A reel shows strip entry k at cell k counted upward, so each stack is listed bottom part
    // first and rolls past upright.
    std::vector<int> strip;
    strip.reserve(EgyptTheme::kStripLength);
    auto ordinary = [&strip] {
        for (int k = 0; k < EgyptTheme::kStripRun; ++k)
            strip.push_back(static_cast<int>(Util::randNum() % EgyptTheme::kStripSymbols) + 1);
    };
    ordinary();
    for (const EgyptStack& stack : EgyptTheme::stacks()) {
        strip.insert(strip.end(), {stack.bottom, stack.middle, stack.top});
        ordinary();
    }
    if (m_strips.size() <= static_cast<size_t>(reel)) m_strips.resize(static_cast<size_t>(reel) + 1);
    m_strips[static_cast<size_t>(reel)] = strip;
    return strip;
}

const EgyptStack* EgyptSlotsScene::completeStack(const std::vector<int>& column, int* middleRow) {
    for (const EgyptStack& stack : EgyptTheme::stacks()) {
        for (size_t first = 0; first + 3 <= column.size() && first < 2; ++first) {
            if (column[first] == stack.top && column[first + 1] == stack.middle &&
                column[first + 2] == stack.bottom) {
                if (middleRow) *middleRow = static_cast<int>(first) + 1;
                return &stack;
            }
        }
    }
    return nullptr;
}

void EgyptSlotsScene::playStack(size_t reel, const std::vector<int>& column, eng::Layer* layer,
                                bool repeated) {
    int middle = 0;
    const EgyptStack* stack = completeStack(column, &middle);
    if (!stack || reel >= static_cast<size_t>(theme().board.reelCount())) return;
    const std::string pattern = theme().framePattern(stack->stem);
    eng::Sprite* anim = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
    anim->setPosition(cellPosition(reel, middle) + stack->offset);
    layer->addChild(anim);
    eng::Animate* play =
        frames(pattern, stack->frames, middle == 1 ? stack->upperFrameTime : stack->lowerFrameTime);
    if (repeated) {
        anim->runAction(forever(play));
    } else {
        anim->runAction(eng::Sequence::create(play, eng::RemoveSelf::create()));
    }
}

void EgyptSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const size_t wheel = static_cast<size_t>(landed);
    const size_t n = static_cast<size_t>(theme().board.wheel(landed).reel);

    const std::vector<std::vector<int> >& matrix = firstRecord().matrix;
    playStack(n, columnOf(matrix, n), getStopAnimLayer(), false);

    // Stack parts count on the first two reels only, whole or not.
    auto holdsPart = [this, &matrix](size_t reel) {
        for (int id : columnOf(matrix, reel)) {
            if (EgyptTheme::isStackPart(id)) return true;
        }
        return false;
    };
    const int special = n == 0 && holdsPart(0) ? 0 : n == 1 && holdsPart(0) && holdsPart(1) ? 1 : -1;
    endLanding(wheel, special, special >= 0);
}

void EgyptSlotsScene::markFreeSpinCell(size_t reel, int row) {
    // Only the frame marks the cells that won: the symbols stay as they landed.
    showSelectFrame(cellPosition(reel, row));
}

void EgyptSlotsScene::loopStacks(const std::vector<std::vector<int> >& matrix) {
    for (size_t i = 0; i < static_cast<size_t>(theme().board.reelCount()); ++i)
        playStack(i, columnOf(matrix, i), getAnimLayer(), true);
}

void EgyptSlotsScene::flip2NormalEnd() {
    ClassicMachineScene::flip2NormalEnd();
    // The stacks of the spin that won the free spins play until the next spin.
    loopStacks(lastHistoryRecord().matrix);
}
