/*
 * Adds haptic pulses and looping scatter animations to the classic machine scene. The line and
 * flip overrides ask for their pulse first and then run the base step, which does the actual work.
 * The wheel and scatter overrides stand alone and call no base version. Results come from the spin
 * records, pictures and frame counts from the theme.
 */
#include "classic_slots/elven/ElvenSlotsScene.h"

#include <string>
#include <vector>

#include "art/Sprite.h"
#include "base/Value.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/elven/ElvenTheme.h"
#include "platform/PlatformAPI.h"

using namespace machine_scene;

namespace {

// The scatters' win on their cells, looping.
constexpr float kScatterWinFrameSeconds = 0.1f;

const char* const kScatterAhead = "Elven_Elven exist";
const char* const kTripleLine = "Elven_Bonus3X";
const char* const kBoardTurns = "ScreenFlip";

// The wheel a wheel's notice names; -1 for anything else.
int wheelOf(eng::Ref* notice) {
    // A null notice and one of another type both cast to null, so both give -1.
    const auto* named = dynamic_cast<WheelNotice*>(notice);
    return named ? named->wheel() : -1;
}

}  // namespace

ElvenSlotsScene::ElvenSlotsScene() {
    addPart<TicketEvent>();
    // The landed scatters keep playing over their hidden cells.
    keepLandedCellsHidden();
}

void ElvenSlotsScene::onWheelWillStop(eng::Ref* notice) {
    const int n = wheelOf(notice);
    if (n < 0) return;
    const Board::Wheel wheel = theme().board.wheel(n);
    // Only this wheel's own rows are looked at: firstRow 0 with 3 rows checks rows 0, 1 and 2.
    for (int row = wheel.firstRow; row < wheel.firstRow + wheel.rows; ++row) {
        if (cellOf(firstRecord().scatterMatrix, static_cast<size_t>(wheel.reel), static_cast<size_t>(row)) >
            0) {
            PlatformAPI::playVibrateEffect(kScatterAhead);
            // Leaving at the first scatter keeps it to one pulse a wheel, even when two scatters
            // land on it.
            return;
        }
    }
}

void ElvenSlotsScene::showScatterMark(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    eng::Sprite* anim = eng::Sprite::createWithSpriteFrameName(t.frame("item_scatter"));
    anim->setPosition(point);
    getAnimLayer()->addChild(anim);
    // With the record's 25 frames at 0.1 seconds each, one loop lasts 2.5 seconds, slower than the
    // one-second landing.
    anim->runAction(
        forever(frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, kScatterWinFrameSeconds)));
    showSelectFrame(point);
}

void ElvenSlotsScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    const Combination& line = last.combinations[index];
    // The pulse needs both free-spin status and a non-empty winLine; the base step runs either
    // way.
    if (m_spinState.status == StatusFreeSpin && !line.winLine.empty()) PlatformAPI::playVibrateEffect(kTripleLine);
    ClassicMachineScene::animLine(index);
}

void ElvenSlotsScene::flip2FreeSpin() {
    PlatformAPI::playVibrateEffect(kBoardTurns);
    ClassicMachineScene::flip2FreeSpin();
}

void ElvenSlotsScene::flip2Normal() {
    PlatformAPI::playVibrateEffect(kBoardTurns);
    ClassicMachineScene::flip2Normal();
}
