/*
 * Fits the template's landing and auto-spin to Miner: a landing is judged by the scatters of its
 * own column in the first record, and auto-spin turns into a staggered stop while quickStop is set
 * and no line is animating.
 */
#include "classic_slots/miner/MinerSlotsScene.h"

#include <vector>

#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"

using machine_scene::cellOf;

namespace {

// The four-row wheels come after the four one-cell ones.
constexpr int kFirstFullWheel = 4;

}  // namespace

MinerSlotsScene::MinerSlotsScene() {
    addPart<TicketEvent>();
}

void MinerSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    int count = 0;
    if (landed >= kFirstFullWheel) {
        const Board& board = theme().board;
        // Wheels and reels are numbered apart: wheel 4 is reel 2, so the scatters are looked up by
        // reel.
        const int column = board.wheel(landed).reel;
        const std::vector<std::vector<int> >& scatters = firstRecord().scatterMatrix;
        for (int row = 0; row < board.rows(column); ++row) {
            if (cellOf(scatters, static_cast<size_t>(column), static_cast<size_t>(row)) == 1) ++count;
        }
    }
    // No scatter gives -1 and no hold, one gives 0 and no hold, two give 1 and a hold.
    endLanding(static_cast<size_t>(landed), count >= 1 ? count - 1 : -1, count >= 2);
}

void MinerSlotsScene::onAutoSpin() {
    if (!isLineAnimating() && spinState().quickStop) {
        hurryWheels(kStopStep);
        return;
    }
    ClassicMachineScene::onAutoSpin();
}
