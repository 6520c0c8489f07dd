/*
 * Hooks Brazil's wild reels and held cells into the template's spin. Each spin answer leaves its
 * two lists in the scene through onAnswerTaken(), and the steps set up in the constructor read
 * them later. The reels step pins the held cells before the wheels roll; once they have landed,
 * the growth step clears the pins and describes the long wilds, whose callbacks rewrite the last
 * record through resetWilds(). Pinning and pulsing share forEachHeldCell(), which decides what
 * counts as a held cell and makes its picture.
 */
#include "classic_slots/brazil/BrazilSlotsScene.h"

#include <functional>
#include <string>

#include "art/Sprite.h"
#include "base/Log.h"
#include "base/Value.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "scene/actions/Actions.h"

using namespace machine_scene;

namespace {

// The wild reels, by their number from 1.
constexpr int kFirstWildReel = 3;
// The two bounds also guard the frame table below, which is indexed by the reel number less 3: a
// wider range needs more entries there.
constexpr int kLastWildReel = 5;
// The long wild's frames for reels 3, 4 and 5.
constexpr int kLongWildFrames[] = {27, 21, 24};
// At 0.1 second a frame, a pass takes 2.7, 2.1 or 2.4 seconds on reels 3, 4 and 5, so four passes
// come to 10.8, 8.4 or 9.6.
constexpr int kLongWildPasses = 4;
constexpr float kLongWildFrameTime = 0.1f;
constexpr float kLongWildGrowSeconds = 0.5f;
// The collection step waits this long after the wild reels start growing.
constexpr float kWildReelSeconds = 3.0f;
// The logo shows this long, fades for a second, stays away as long and comes back.
constexpr float kLogoSeconds = 5.0f;
// A pulsing held cell: in, then out while it doubles, half a second each.
constexpr float kPulseSeconds = 0.5f;

}  // namespace

BrazilSlotsScene::BrazilSlotsScene() {
    addPart<TicketEvent>();
    addWildGrowthStep([this] { return wildGrowth(); });
    // Steps are replaced by name, so the strings have to match the template's. Each replacement
    // hands its next on to the check it calls; without that the chain would stop there.
    StepChain& chain = afterSpinChain();
    chain.replace("collection", [this](const StepChain::Next& next) {
        eng::log("checkCollection");
        checkCollection(next);
    });
    chain.replace("five of a kind", [this](const StepChain::Next& next) {
        eng::log("checkWinKind");
        checkWinKind(next);
    });
    chain.replace("big win", [this](const StepChain::Next& next) {
        eng::log("checkBigWin");
        checkBigWin(next);
    });
    chain.replace("free spins", [this](const StepChain::Next& next) {
        eng::log("checkFreeSpin");
        // Holds for free spins won in a normal spin and for more won during free spins. The pulses
        // are started before the check takes over.
        if (spinState().winFree || spinState().winMoreFree) pulseHolds();
        checkFreeSpin(next);
    });
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        // Pinning comes first so that the held cells are already covered when the wheels begin to
        // move.
        pinHolds();
        startReels(next);
    });
}

bool BrazilSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!initWithData(data, info)) return false;
    m_holdLayer = boardLayer();
    m_logo = eng::Sprite::create(getResPath("brazil_logo.png"));
    // Both objects are tested before either is added to the reel layer, and a failure here leaves
    // m_built false.
    if (!m_holdLayer || !m_logo) return false;
    m_holdLayer->ignoreAnchorPointForPosition(false);
    m_holdLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // pinHolds() converts cell positions into this layer's own space, so the pins do not depend on
    // the place chosen here.
    m_holdLayer->setPosition(eng::Vec2(480, 320));
    getWheelLayer()->addChild(m_holdLayer.get(), 3);
    // The pinned cells lie under the board frame, which the template put on the reel layer first.
    const std::string frame = getResPath("frame.png");
    for (eng::Node* child : getWheelLayer()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getResourceName() == frame) {
            // The frame gets the same order, 3, as the hold layer added just before; being placed
            // later, it is drawn on top. The loop ends at once, so the child list is not walked
            // further after the change.
            getWheelLayer()->reorderChild(sprite, 3);
            break;
        }
    }
    m_logo->setPosition(eng::Vec2(220, 615));
    getWheelLayer()->addChild(m_logo.get(), 3);
    // One round takes 5 + 1 + 5 + 1 = 12 seconds.
    m_logo->runAction(forever(eng::Sequence::create(
        {eng::DelayTime::create(kLogoSeconds), eng::FadeOut::create(1.0f), eng::DelayTime::create(kLogoSeconds),
         eng::FadeIn::create(1.0f)})));
    m_built = true;
    return true;
}

void BrazilSlotsScene::onAnswerTaken(const BrazilAPI& answer) {
    if (!m_built) return;
    // Both lists are copied because the growth, pin and pulse steps read them after this call has
    // returned.
    m_allWildColumns = answer.allWildColumns();
    m_holds = answer.holds();
}

int BrazilSlotsScene::heldOnFreeSpinEntry(size_t reel, int row) const {
    // A negative row would become a huge index once cast to size_t, so it is answered first with
    // 0, which means nothing held.
    return row < 0 ? 0 : cellOf(m_holds, reel, static_cast<size_t>(row));
}

// --- the wheels land

void BrazilSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const Board& board = theme().board;
    const int own = board.wheel(landed).reel;
    // Wheels 0 and 1 give reel 0, wheels 2 and 3 give reel 1, and wheels 4, 5 and 6 give reels 2,
    // 3 and 4.
    const int counted = landed <= 1 ? 0 : landed <= 3 ? 1 : landed - 2;
    const std::vector<std::vector<int> >& scatters = firstRecord().scatterMatrix;
    int count = 0;
    bool here = false;
    for (int reel = 0; reel <= counted; ++reel) {
        for (int row = 0; row < board.rows(reel); ++row) {
            if (cellOf(scatters, static_cast<size_t>(reel), static_cast<size_t>(row)) != 1) continue;
            ++count;
            here = here || reel == own;
        }
    }
    // The second value is the zero-based number of the last scatter counted, or -1 if the wheel's
    // own reel added none. With one scatter each on reels 0, 2 and 3, wheel 5 counts three and
    // passes 2 and true.
    endLanding(static_cast<size_t>(landed), here ? count - 1 : -1, count >= 2);
}

void BrazilSlotsScene::onAutoSpin() {
    if (isLineAnimating() || !spinState().quickStop) {
        ClassicMachineScene::onAutoSpin();
        return;
    }
    const std::vector<SlotsColumn*>& wheels = getColumns();
    for (size_t i = 0; i < wheels.size(); ++i) {
        // The delay follows the wheel's own index, not the number still rolling: if wheels 0 and 1
        // already stand, wheel 2 still waits two steps.
        if (wheels[i]->isRolling())
            wheels[i]->stop(wheelColumn(firstRecord().matrix, i), kStopStep * static_cast<float>(i));
    }
}

// --- wild reels

ClassicMachineScene::WildGrowth BrazilSlotsScene::wildGrowth() {
    WildGrowth growth;
    growth.sound = "sound/brazil_wild";
    growth.soundEach = true;
    const SlotsTheme& t = theme();
    const std::vector<std::vector<int> >& matrix = lastRecord().matrix;
    for (int v : m_allWildColumns) {
        if (v < kFirstWildReel || v > kLastWildReel) continue;
        const size_t reel = static_cast<size_t>(v - 1);
        // For v = 4 the reel is 3 and the index 1, which selects the wild kFirstWild + 1, the
        // frames of long_wild_1_anim and a count of 21.
        const int index = v - kFirstWildReel;
        const int wildId = BrazilTheme::kFirstWild + index;
        // Asking for row 0 is enough, since a big reel stands on a single wheel: reel 2, for
        // example, gives wheel 4.
        const Board::Wheel wheel = t.board.wheel(t.board.wheelOf(static_cast<int>(reel), 0));
        GrowingWild wild;
        wild.to = getWheelLayer()->convertToWorldSpace(wheel.position);
        // From the lowest cell showing the reel's wild; a reel without one grows where it ends.
        wild.from = wild.to;
        for (int row = 0; row < t.board.rows(static_cast<int>(reel)); ++row) {
            // There is no early exit: rows run from the top down, so the last match is the lowest.
            if (cellOf(matrix, reel, static_cast<size_t>(row)) == wildId) wild.from = cellPosition(reel, row);
        }
        wild.pattern = t.framePattern("long_wild_" + std::to_string(index) + "_anim");
        wild.frames = kLongWildFrames[index];
        wild.frameTime = kLongWildFrameTime;
        wild.passes = kLongWildPasses;
        wild.moveSeconds = kLongWildGrowSeconds;
        wild.fromFlat = true;
        // The number is captured by value because the callback runs after this loop has ended. The
        // cells change only then, when the long wild has grown over them.
        wild.grown = [this, v] { resetWilds(eng::Integer::create(v)); };
        growth.wilds.push_back(wild);
    }
    // The held cells stay pinned until every wheel stands.
    m_holdLayer->removeAllChildren();
    growth.wait = m_allWildColumns.empty() ? 0 : kWildReelSeconds;
    return growth;
}

void BrazilSlotsScene::resetWilds(eng::Ref* reel) {
    const auto* number = dynamic_cast<eng::Integer*>(reel);
    if (!number || number->value() < kFirstWildReel || number->value() > kLastWildReel) return;
    // Tested before back() is called, which is undefined on an empty vector.
    if (m_spinState.records.empty()) return;
    const int v = number->intValue();
    const size_t column = static_cast<size_t>(v - 1);
    std::vector<std::vector<int> >& matrix = m_spinState.records.back().matrix;
    if (column >= matrix.size()) return;
    // The stored record itself is changed, so later readers of the last record see the wilds. Reel
    // 4 is filled with kFirstWild + 1.
    for (int& id : matrix[column]) id = BrazilTheme::kFirstWild + v - kFirstWildReel;
    const int wheel = theme().board.wheelOf(static_cast<int>(column), 0);
    // The wheel is reset after the rewrite because its new column is cut from the changed matrix.
    if (wheel >= 0 && static_cast<size_t>(wheel) < getColumns().size())
        getColumns()[static_cast<size_t>(wheel)]->reset(wheelColumn(matrix, static_cast<size_t>(wheel)), true);
}

// --- held cells

eng::Sprite* BrazilSlotsScene::heldSymbol(int id) const {
    const auto symbol = getItemMap().find(id);
    if (symbol == getItemMap().end()) {
        eng::log("brazil: held symbol %d has no picture; not shown", id);
        return nullptr;
    }
    return eng::Sprite::createWithSpriteFrameName(symbol->second.imgName);
}

void BrazilSlotsScene::forEachHeldCell(const std::function<void(size_t, int, eng::Sprite*)>& place) const {
    const Board& board = theme().board;
    for (size_t reel = 0; reel < m_holds.size(); ++reel) {
        for (size_t row = 0; row < m_holds[reel].size(); ++row) {
            const int id = m_holds[reel][row];
            // Ids of 0 or below are empty cells. A grid row beyond the reel's height is skipped
            // too, such as a fifth row on one of the four-row reels.
            if (id <= 0 || board.wheelOf(static_cast<int>(reel), static_cast<int>(row)) < 0) continue;
            // The callback has to add the new sprite to a node itself, as nothing here does.
            if (eng::Sprite* symbol = heldSymbol(id)) place(reel, static_cast<int>(row), symbol);
        }
    }
}

void BrazilSlotsScene::pinHolds() {
    // Clearing comes before the status test, so the first spin outside free spins also removes
    // pins left from the last one.
    m_holdLayer->removeAllChildren();
    if (spinState().status != StatusFreeSpin) return;
    const SlotsTheme& t = theme();
    forEachHeldCell([this, &t](size_t reel, int row, eng::Sprite* symbol) {
        const eng::Vec2 at = m_holdLayer->convertToNodeSpace(cellPosition(reel, row));
        // The background is stretched to the cell and added before the symbol, so it hides the
        // wheel rolling behind the held picture.
        eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(t.frame(t.freeSpin.cellBackground),
                                                                 t.board.cellSize(static_cast<int>(reel), row));
        bg->setPosition(at);
        m_holdLayer->addChild(bg);
        symbol->setPosition(at);
        m_holdLayer->addChild(symbol, priorityOf(m_holds[reel][static_cast<size_t>(row)]));
    });
}

void BrazilSlotsScene::pulseHolds() {
    forEachHeldCell([this](size_t reel, int row, eng::Sprite* pulse) {
        const eng::Vec2 at = cellPosition(reel, row);
        pulse->setPosition(at);
        // Adds the picture's colours to those beneath it, so the pulse brightens the cell instead
        // of covering it.
        pulse->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
        getAnimLayer()->addChild(pulse, priorityOf(m_holds[reel][static_cast<size_t>(row)]));
        // The scaling of zero length puts the size back to 1 at the start of a round; without it,
        // rounds after the first would begin at the doubled size. A round lasts one second.
        pulse->runAction(forever(eng::Sequence::create(
            {eng::ScaleTo::create(0, 1.0f), eng::FadeIn::create(kPulseSeconds),
             eng::Spawn::create({eng::FadeOut::create(kPulseSeconds), eng::ScaleTo::create(kPulseSeconds, 2.0f)})})));
        showSelectFrame(at);
    });
}

int BrazilSlotsScene::priorityOf(int id) const {
    const auto symbol = getItemMap().find(id);
    // An unknown id gets 0, though forEachHeldCell() has already left such cells out for both
    // callers.
    return symbol != getItemMap().end() ? symbol->second.priority : 0;
}
