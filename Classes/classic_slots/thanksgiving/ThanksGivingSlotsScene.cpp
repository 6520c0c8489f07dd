/*
 * Puts the machine's own steps into the template's spin and after-spin chains and draws the
 * winning cells. A spin's data comes as two records: the mystery step reads the first to find what
 * opens, then puts the last on the reels, and the drawing after it reads the last. The lifted
 * cells and the openings share the animation layer, which is emptied before winning cells are
 * drawn again. Each chain step has to call its `next` once, at once or from a timer, or the spin
 * stops there.
 */
#include "classic_slots/thanksgiving/ThanksGivingSlotsScene.h"

#include <string>
#include <vector>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/template/MachineSceneActions.h"

using namespace machine_scene;

namespace {

// The sway of a lifted cell on reel `reel`: 10 on reel 0, 5 less on each further reel.
float swayOf(size_t reel) {
    // The reel becomes a float before the subtraction, since an unsigned result would wrap below
    // zero: reel 2 gives 0, reel 3 gives -5 and reel 5 gives -15.
    return 10 - 5 * static_cast<float>(reel);
}

}  // namespace

ThanksGivingSlotsScene::ThanksGivingSlotsScene() {
    using Next = StepChain::Next;
    // The old effect is stopped before its id is overwritten, as a loop whose id is lost could no
    // longer be stopped.
    spinSteps().replace("reels", [this](const Next& next) {
        startReels([this, next] {
            stopSpinBg();
            if (m_spinState.status != StatusFreeSpin) m_spinBgId = sound()->playSpinBg();
            next();
        });
    });
    // Scatters still opening keep their cells hidden.
    afterSpinChain().replace("landing", [this](const Next& next) {
        stopSpinBg();
        startChain(false, next);
    });
    afterSpinChain().insertAfter("landing", "mystery", [this](const Next& next) { checkSurprise(next); });
    // The chain goes on at once, while the timers presentWin starts are still running.
    afterSpinChain().replace("lines", [this](const Next& next) {
        presentWin();
        next();
    });
}

void ThanksGivingSlotsScene::onExit() {
    // The loop may still be playing if the scene is left in the middle of a spin.
    stopSpinBg();
    ClassicMachineScene::onExit();
}

void ThanksGivingSlotsScene::stopSpinBg() {
    sound()->stopSound(m_spinBgId);
    m_spinBgId = 0;
}

// The first pass opens cells and notes whether there were any; the reels change only after it, so
// the search never sees the last record's symbols.
void ThanksGivingSlotsScene::checkSurprise(const StepChain::Next& next) {
    const SpinData& first = firstRecord();
    const Board& board = theme().board;
    bool found = false;
    // The cells of the "choose" shape only, and of those only what the matrix and the board hold.
    for (size_t reel = 0; reel < first.choose.size(); ++reel) {
        for (size_t row = 0; row < first.choose[reel].size(); ++row) {
            // The "choose" shape may be larger than the matrix, so the bounds are checked before
            // the matrix is read.
            if (reel >= first.matrix.size() || row >= first.matrix[reel].size()) continue;
            if (!board.shows(static_cast<int>(reel), static_cast<int>(row))) continue;
            if (first.matrix[reel][row] != ThanksGivingTheme::kMystery) continue;
            playSurpriseAnimation(static_cast<int>(row), static_cast<int>(reel));
            found = true;
        }
    }
    if (!found) {
        next();
        return;
    }
    const SpinData& last = lastRecord();
    // Bounded by both the record and the columns; a reel past either limit keeps what it landed
    // on.
    for (size_t wheel = 0; wheel < last.choose.size() && wheel < getColumns().size(); ++wheel) {
        getColumns()[wheel]->showAllItem();
        getColumns()[wheel]->reset(wheelColumn(last.matrix, wheel), true);
    }
    // The wait equals the length of the openings, so the chain goes on as they end.
    runAction(after(kSurpriseSeconds, next));
}

// Takes the row first, while cellPosition takes the reel first; swapped arguments would still
// compile. The 19 frames last 1/19 s each, about 0.053 s, and the sprite then removes itself.
void ThanksGivingSlotsScene::playSurpriseAnimation(int row, int reel) {
    const auto mystery = getItemMap().find(ThanksGivingTheme::kMystery);
    eng::Sprite* opening = eng::Sprite::createWithSpriteFrameName(
        mystery != getItemMap().end() ? mystery->second.imgName : theme().frame("item_11"));
    opening->setPosition(cellPosition(static_cast<size_t>(reel), row));
    getAnimLayer()->addChild(opening);
    opening->runAction(eng::Sequence::create(
        frames(theme().framePattern("item_11_anim"), kSurpriseFrames, kSurpriseSeconds / kSurpriseFrames),
        eng::RemoveSelf::create()));
}

void ThanksGivingSlotsScene::presentWin() {
    eng::Layer* board = getWheelLayer();
    // An action cut off midway could leave the board displaced, so its position is set again right
    // after.
    board->stopAllActions();
    board->setPosition(eng::Vec2(480, 320));
    const SpinData& last = lastRecord();
    // A spin without a win holds the buttons and the lines-animating flag for half a second, a win
    // for a full one.
    const float wait = last.win < 1 ? 0.5f : 1.0f;
    runAction(after(wait, [this] { setLineAnimating(); }));
    board->setVisible(true);
    if (m_spinState.status != StatusFreeSpin) {
        unlockSpin(wait);
        // The double is offered for a win outside free spins, unless the spin also won free spins
        // or more of them.
        if (last.win >= 1 && !m_spinState.winFree && !m_spinState.winMoreFree) showDouble();
    }
    // Auto-spin's wait for its next spin starts with the cells: the bet stays as it is meanwhile.
    if (m_spinState.status == StatusAutoSpin) holdBet();
    showChoose();
}

void ThanksGivingSlotsScene::showChoose() {
    eng::log("showChoose");
    const SpinData& last = lastRecord();
    // The follow-up is arranged before the check for combinations, so it comes even when nothing
    // is lifted. A win waits 2 s for showLineFinished; without one it runs at once.
    if (last.win < 1) {
        showLineFinished();
    } else {
        // A repeated call replaces the pending timer, so two cycles never run side by side.
        stopActionByTag(kLineCycleTag);
        eng::Action* cycle = after(kChooseSeconds, [this] { showLineFinished(); });
        cycle->setTag(kLineCycleTag);
        runAction(cycle);
    }
    if (last.combinations.empty()) {
        eng::log("combination size = 0, showChoose return");
        return;
    }
    getAnimLayer()->removeAllChildren();
    const Board& board = theme().board;
    for (size_t reel = 0; reel < last.choose.size(); ++reel) {
        for (size_t row = 0; row < last.choose[reel].size(); ++row) {
            const int r = static_cast<int>(row);
            if (last.choose[reel][row] <= 0 || !board.shows(static_cast<int>(reel), r)) continue;
            liftChosenCell(reel, r, cellOf(last.matrix, reel, row));
        }
    }
}

std::string ThanksGivingSlotsScene::cellFrame() const {
    const SlotsTheme& t = theme();
    return t.frame(m_spinState.status == StatusFreeSpin ? t.freeSpin.cellBackground : "item_bg");
}

// An id missing from the item map gives an empty picture name: no still copy is made, but the cell
// is still lifted and hidden.
void ThanksGivingSlotsScene::liftChosenCell(size_t reel, int row, int id) {
    const SlotsTheme& t = theme();
    const eng::Vec2 at = cellPosition(reel, row);
    const eng::Size cell = t.board.cellSize(static_cast<int>(reel), row);
    const auto symbol = getItemMap().find(id);
    const std::string picture = symbol != getItemMap().end() ? symbol->second.imgName : std::string();
    const AnimatedSymbol* loop = nullptr;
    for (const AnimatedSymbol& animated : t.animatedSymbols) {
        // There is no break, so the last matching entry wins if an id is listed twice.
        if (animated.id == id && animated.frames > 0) loop = &animated;
    }
    if (loop && !picture.empty()) {
        eng::Sprite* still = eng::Sprite::createWithSpriteFrameName(picture, cell);
        still->setPosition(at);
        getAnimLayer()->addChild(still, 0);
    }
    eng::Sprite* lifted = liftCell(at, cell, cellFrame(), picture, false, swayOf(reel));
    // Symbol 9 has 24 frames of 2/24 s, so its loop takes 2 s, the same as kChooseSeconds, and
    // ends as the cells are due to be built again.
    if (loop) lifted->runAction(forever(frames(t.framePattern(loop->stem), loop->frames, loop->frameTime)));
    hideCell(reel, row);
}

// An index past the combinations leaves the screen as it is. Otherwise the grid is shown anew and
// the old lifts removed, so cells of the line before do not stay up.
void ThanksGivingSlotsScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    const SlotsTheme& t = theme();
    showGrid(last.matrix);
    getAnimLayer()->removeAllChildren();
    const Combination& line = last.combinations[index];
    for (size_t reel = 0; reel < static_cast<size_t>(t.board.reelCount()); ++reel) {
        if (reel >= line.winLine.size() || reel >= line.lineChoose.size() || line.lineChoose[reel] != 1) continue;
        // winLine holds a row for each reel: with winLine[2] = 3 and lineChoose[2] = 1, the cell
        // on reel 2 at row 3 rises with a sway of 0.
        const int row = line.winLine[reel];
        // A row the board does not have is left out; the line's other cells still rise.
        if (!t.board.shows(static_cast<int>(reel), row)) continue;
        const int id = cellOf(last.matrix, reel, static_cast<size_t>(row));
        const auto symbol = getItemMap().find(id);
        liftCell(cellPosition(reel, row), t.board.cellSize(static_cast<int>(reel), row), cellFrame(),
                 symbol != getItemMap().end() ? symbol->second.imgName : std::string(), id == t.wild,
                 swayOf(reel));
        hideCell(reel, row);
    }
}

// At 0.05 s a frame, the theme's 20 frames make a loop of one second.
void ThanksGivingSlotsScene::showSelectFrame(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    // Drawn as sprites are, not added over the board.
    looping(getAnimLayer(), t.framePattern(t.selectFrameStem), t.selectFrameFrames, 0.05f, point, 5);
}

// The step is ignored and each reel gets 0 instead, so the stops are not spread out; reels that
// already stand are skipped.
void ThanksGivingSlotsScene::hurryWheels(float /*step*/) {
    for (size_t wheel = 0; wheel < getColumns().size(); ++wheel) {
        if (getColumns()[wheel]->isRolling()) stopWheel(wheel, 0);
    }
}
