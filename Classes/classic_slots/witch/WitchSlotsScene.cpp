/*
 * Runs Witch's spins by hooking steps into the machine's chains: reels land one by one through
 * land, flipWilds turns the wilds over, respins repeat both on later records, and the line step
 * draws the result. Flips and stickies live on m_wildLayer, the last record's resting expanding
 * wilds on m_expandedWildLayer. The reel cells beneath are hidden, so each hide relies on a later
 * show or redraw. m_pinned and m_respinFlipWait carry a respin's state between callbacks: _respin
 * fills the first before the reels start, and respinLanded sets the second before the chain reads
 * it.
 */
#include "classic_slots/witch/WitchSlotsScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Log.h"
#include "base/Value.h"
#include "classic_slots/celebrations/ChangeImageAnim.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/template/WheelNotice.h"
#include "scene/actions/Actions.h"

using namespace machine_scene;

namespace {

using WildKind = WitchTheme::WildKind;

// A flip: the wild's 16 frames, then it turns edge-on and back showing its kind.
constexpr int kFlipFrames = 16;
// 16 frames of 0.1 s and two turns of 0.2 s make 2.0 s, the wait wildKinds gives a wild that stays
// in its cell. Change these together.
constexpr float kFlipFrameTime = 0.1f;
constexpr float kTurnSeconds = 0.2f;
// A column flip then rests, shrinks to a third and grows back while it moves to the reel's middle,
// and plays its 25 frames over the whole reel, ending on the last.
constexpr float kColumnRestSeconds = 0.5f;
constexpr float kColumnShrunk = 0.33f;
constexpr float kColumnMoveSeconds = 0.2f;
constexpr int kColumnFrames = 25;
// Frames count from 0, so the 25 end on 24. Stickies and expanded wilds drawn without a flip use
// this frame to match where a column flip stops.
constexpr int kRestingFrame = kColumnFrames - 1;
// The double expanding wild's frame on a winning line.
constexpr int kDoubleLineFrame = 26;
constexpr int kMiddleRow = 1;
// A respin's opening shows the record's win and chosen cells this long.
constexpr float kRespinOpeningSeconds = 2.0f;

std::string numbered(const SlotsTheme& t, const std::string& stem, int frame) {
    return eng::Animation::frameName(t.framePattern(stem), frame);
}

// The first expanding wild (13, 15, 16) of `reel`; null when there is none.
const WildKind* expandingOn(const std::vector<std::vector<int> >& matrix, size_t reel, int rows, int& row) {
    // `row` is written only when a wild is found, so a caller must test the result before using
    // it.
    for (int r = 0; r < rows; ++r) {
        const WildKind* kind = WitchTheme::wildKind(cellOf(matrix, reel, static_cast<size_t>(r)));
        if (kind && !kind->column.empty()) {
            row = r;
            return kind;
        }
    }
    return nullptr;
}

}  // namespace

WitchSlotsScene::WitchSlotsScene() {
    addPart<TicketEvent>();
    // The cells the scatters' landings hid stay hidden under them.
    keepLandedCellsHidden();
    // The resulting order is landing, flips, respin, respin flips. Each step must call `next`
    // once, at once or after its wait, or the spin stops there.
    StepChain& chain = afterSpinChain();
    // Before the respins, which come after the landing.
    chain.insertAfter("landing", "flips", [this](const StepChain::Next& next) {
        runAction(after(flipWilds(firstRecord()), next));
    });
    // The last respin's flips hold the chain as the first record's do (none: the next frame). A
    // respin that started no reel landed nothing, so has no flips to wait for.
    chain.insertAfter("respin", "respin flips", [this](const StepChain::Next& next) {
        // Read and zeroed before the wait starts, so one respin's wait can't be spent twice.
        const float wait = m_respinFlipWait;
        m_respinFlipWait = 0;
        if (spinState().records.size() < 2 || reelsToRespin(respinIndex()).empty()) {
            next();
            return;
        }
        runAction(after(wait, next));
    });
    // showExpandedWilds hides the reels under its sprites. With no winning line, no animLine call
    // would show those cells again, so the redraw does it here while the tall wilds stay on their
    // own layer. `next` is called straight away: the chain does not wait for the line cycle.
    chain.replace("lines", [this](const StepChain::Next& next) {
        showExpandedWilds();
        startAnimLine();
        if (lastRecord().combinations.empty()) redrawWithLinePictures();
        next();
    });
    // The last spin's state goes before the reels start: old wilds would hang over the rolling
    // reels, and a reel left in m_pinned would still be missing from reelsToRespin.
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        clearWilds();
        m_pinned.clear();
        m_respinFlipWait = 0;
        startRespinReels(next);
    });
}

bool WitchSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!initWithData(data, info)) return false;
    m_expandedWildLayer = boardLayer();
    m_wildLayer = boardLayer();
    if (!m_expandedWildLayer || !m_wildLayer) return false;
    for (eng::Layer* layer : {m_expandedWildLayer.get(), m_wildLayer.get()}) {
        // The anchor must count for the position below to be the layer's centre rather than its
        // corner.
        layer->ignoreAnchorPointForPosition(false);
        layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        layer->setPosition(eng::Vec2(480, 320));
        // Siblings of equal z draw in the order they were added, so flips on m_wildLayer show
        // above the resting wilds.
        getWheelLayer()->addChild(layer, 3);
    }
    // The board frame, put on the reel layer first, goes over both.
    getWheelLayer()->reorderChild(getFrame(), 3);
    return true;
}

eng::Vec2 WitchSlotsScene::inLayer(eng::Node* layer, const eng::Vec2& world) const {
    // A child's position is relative to its parent, while cell positions are the board's, so each
    // sprite put on a layer has its cell position converted here first.
    return layer->convertToNodeSpace(world);
}

void WitchSlotsScene::clearWilds() {
    m_wildLayer->removeAllChildren();
    m_expandedWildLayer->removeAllChildren();
}

// --- the landing

void WitchSlotsScene::onWheelStoped(eng::Ref* notice) {
    if (isLeaving()) return;
    const auto* named = dynamic_cast<WheelNotice*>(notice);
    if (!named || named->wheel() < 0 || static_cast<size_t>(named->wheel()) >= getColumns().size()) return;
    land(static_cast<size_t>(named->wheel()), firstRecord(), true);
}

// Shared by the first spin and the respins: `record` says which matrices to land on, and only the
// first spin passes `endSpin`. Each landing stops the next reel, so the reels stop in a row from
// the left.
void WitchSlotsScene::land(size_t n, const SpinData& record, bool endSpin) {
    const SlotsTheme& t = theme();
    const std::vector<SlotsColumn*>& reels = getColumns();
    if (n >= reels.size()) return;
    // The last reel's suspense light goes; what the landings hid stays hidden.
    getAnimLayer()->removeAllChildren();
    const SlotsTheme::LandingAnimation& anim = t.landing;
    const int rows = t.board.rows(static_cast<int>(n));
    for (int row = 0; row < rows; ++row) {
        if (cellOf(record.scatterMatrix, n, static_cast<size_t>(row)) != 1) continue;
        hideCell(n, row);
        const int tag = landingTag(n, row);
        // The tag is unique to the cell, so a repeated landing does not stack a second animation
        // on one still playing.
        if (getStopAnimLayer()->getChildByTag(tag)) continue;
        const std::string pattern = t.framePattern(anim.stem);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
        sprite->setPosition(inLayer(getStopAnimLayer(), cellPosition(n, row)));
        getStopAnimLayer()->addChild(sprite, 0, tag);
        const int column = static_cast<int>(n);
        // The scatter's lasting picture goes up before the landing sprite removes itself. The
        // other way round the hidden cell could show empty in between.
        sprite->runAction(eng::Sequence::create(
            {frames(pattern, anim.frames, anim.frameTime),
             eng::CallFunc::create([this, column, row] { showScatterOver(column, row); }),
             eng::RemoveSelf::create()}));
    }
    // Counts the scatters from reel 0 up to this one. With scatters on reels 0 and 2, reel 2 lands
    // with count 2, plays special sound 1 and delays reel 3. If reel 3 brings none it plays the
    // plain stop sound, yet reel 4 is still delayed because the count remains 2.
    int count = 0;
    bool here = false;
    for (size_t reel = 0; reel <= n; ++reel) {
        for (int row = 0; row < t.board.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(record.scatterMatrix, reel, static_cast<size_t>(row)) != 1) continue;
            ++count;
            here = here || reel == n;
        }
    }
    if (here) {
        sound()->playRollSpecial(count - 1);
    } else {
        sound()->playRollStop();
    }
    float delay = 0;
    if (count >= 2) {
        delay = kSuspenseSeconds;
        highlightWheel(n + 1);
    }
    bool all = true;
    for (SlotsColumn* reel : reels) all = all && reel->isStoped();
    if (all) {
        // A respin's end is the family's, once its started reels stand.
        if (endSpin) passSpinEnd();
        return;
    }
    // A reel that isn't rolling, such as a pinned one, is given no stop.
    const size_t next = n + 1;
    if (next < reels.size() && reels[next]->isRolling())
        reels[next]->stop(columnOf(record.matrix, next), delay);
}

// --- the flips

float WitchSlotsScene::flipWilds(const SpinData& record, const SpinData* kept) {
    // The flips run side by side, so the chain needs the longest wait and not the sum: a sticky
    // wild (2 s) and an expanding one (5 s) give 5.
    float wait = 0;
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        const int rows = theme().board.rows(static_cast<int>(reel));
        // The reel stood pinned under a sticky expanding wild the respin started with.
        bool pinned = false;
        // `kept` is null on the first record, so this loop is skipped and nothing counts as
        // pinned.
        for (int row = 0; kept && row < rows; ++row) {
            const WildKind* stayed =
                WitchTheme::wildKind(cellOf(kept->specialMatrix, reel, static_cast<size_t>(row)));
            pinned = pinned || (stayed && stayed->sticky == WildKind::Sticky::Reel);
        }
        for (int row = 0; row < rows; ++row) {
            const int id = cellOf(record.matrix, reel, static_cast<size_t>(row));
            const WildKind* kind = WitchTheme::wildKind(id);
            if (!kind) continue;
            // A sticky is passed over only if the same id stood in the same cell before. An 11
            // that stays 11 was drawn by _respin already, while an 11 that became 14 flips again.
            if (kept && kind->sticky == WildKind::Sticky::Cell &&
                cellOf(kept->specialMatrix, reel, static_cast<size_t>(row)) == id) {
                eng::log("continue");
                continue;
            }
            // The grown wild is already standing over this reel, so the scan of the reel ends here
            // without a sound or a second column.
            if (kind->sticky == WildKind::Sticky::Reel && pinned) break;
            if (wait < kind->wait) wait = kind->wait;
            sound()->playSound(getResPath(kind->sound).c_str(), false);
            if (kind->column.empty()) {
                flipCell(reel, row, *kind);
                continue;
            }
            flipColumn(reel, row, *kind);
            break;  // one column flip a reel
        }
    }
    return wait;
}

// Builds the part both flips share and leaves it in `steps` without running it, so flipColumn can
// append its growth and run the whole as one sequence.
eng::Sprite* WitchSlotsScene::startFlip(size_t reel, int row, const WildKind& kind,
                                        std::vector<eng::FiniteTimeAction*>& steps) {
    const SlotsTheme& t = theme();
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(numbered(t, "item_wild_anim", 0));
    sprite->setPosition(inLayer(m_wildLayer.get(), cellPosition(reel, row)));
    // The id serves as z, so where two flips overlap the higher kind is drawn on top.
    m_wildLayer->addChild(sprite, kind.id);
    // The picture changes while the sprite is scaled to zero width, which hides the swap.
    steps = {frames(t.framePattern("item_wild_anim"), kFlipFrames, kFlipFrameTime),
             eng::ScaleTo::create(kTurnSeconds, 0, 1), ChangeImageAnim::create(t.frame(kind.image), true),
             eng::ScaleTo::create(kTurnSeconds, 1)};
    // Hidden at once, or the plain wild on the reel would show behind the sprite as it turns
    // edge-on.
    hideCell(reel, row);
    return sprite;
}

void WitchSlotsScene::flipCell(size_t reel, int row, const WildKind& kind) {
    std::vector<eng::FiniteTimeAction*> steps;
    eng::Sprite* sprite = startFlip(reel, row, kind, steps);
    sprite->runAction(eng::Sequence::create(steps));
}

void WitchSlotsScene::flipColumn(size_t reel, int row, const WildKind& kind) {
    const SlotsTheme& t = theme();
    std::vector<eng::FiniteTimeAction*> steps;
    eng::Sprite* sprite = startFlip(reel, row, kind, steps);
    const eng::Vec2 middle = inLayer(m_wildLayer.get(), cellPosition(reel, kMiddleRow));
    const int column = static_cast<int>(reel);
    // The sprite takes the tall picture at a third of its size, about one cell of three, then
    // grows to full size while moving to the middle row. The reel's other cells are hidden only
    // after that, as until then the sprite does not cover them.
    steps.insert(
        steps.end(),
        {eng::DelayTime::create(kColumnRestSeconds),
         ChangeImageAnim::create(numbered(t, kind.column, 0), true), eng::ScaleTo::create(0, kColumnShrunk),
         eng::Spawn::create(
             {eng::ScaleTo::create(kColumnMoveSeconds, 1), eng::MoveTo::create(kColumnMoveSeconds, middle)}),
         eng::CallFunc::create([this, column] { hideColumn(eng::Integer::create(column)); }),
         frames(t.framePattern(kind.column), kColumnFrames, kFlipFrameTime)});
    sprite->runAction(eng::Sequence::create(steps));
}

void WitchSlotsScene::hideColumn(eng::Ref* reel) {
    const auto* index = dynamic_cast<eng::Integer*>(reel);
    if (!index || index->intValue() < 0) return;
    hideReel(static_cast<size_t>(index->intValue()));
}

void WitchSlotsScene::hideReel(size_t reel) {
    for (int row = 0; row < theme().board.rows(static_cast<int>(reel)); ++row) hideCell(reel, row);
}

// --- the respins

void WitchSlotsScene::respin() {
    const std::vector<SpinData>& records = spinState().records;
    const size_t k = static_cast<size_t>(respinIndex());
    // Without a record to show, the opening ends here and _respin is never scheduled.
    if (k >= records.size()) return;
    const SpinData& shown = records[k];
    // Free spins count up to the record's totalWin, other spins to its own win.
    setWin(spinState().status == StatusFreeSpin ? shown.totalWin : shown.win, true, 2.0f);
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        for (int row = 0; row < theme().board.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(shown.choose, reel, static_cast<size_t>(row)) > 0)
                showSelectFrame(cellPosition(reel, row));
        }
    }
    runAction(after(kRespinOpeningSeconds, [this] { _respin(); }));
}

void WitchSlotsScene::_respin() {
    const std::vector<SpinData>& records = spinState().records;
    const size_t k = static_cast<size_t>(respinIndex());
    // The record shown must have a successor, since that is the one the reels will land on.
    if (k + 1 >= records.size()) return;
    // The opening's frames, the scatters and the flipped wilds all go. The stickies are then drawn
    // afresh from specialMatrix, so a wild that is not sticky leaves nothing behind.
    getAnimLayer()->removeAllChildren();
    getStopAnimLayer()->removeAllChildren();
    clearWilds();
    eng::log("---SPECIAL---");
    const SlotsTheme& t = theme();
    const std::vector<std::vector<int> >& special = records[k].specialMatrix;
    m_pinned.clear();
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        for (int row = 0; row < t.board.rows(static_cast<int>(reel)); ++row) {
            const WildKind* kind = WitchTheme::wildKind(cellOf(special, reel, static_cast<size_t>(row)));
            if (!kind || kind->sticky == WildKind::Sticky::No) continue;
            const bool wholeReel = kind->sticky == WildKind::Sticky::Reel;
            // A sticky that holds the reel is drawn as its grown last frame in the middle row,
            // whichever row it landed on. One that holds a cell keeps its own picture and row.
            eng::Sprite* sticky = eng::Sprite::createWithSpriteFrameName(
                wholeReel ? numbered(t, kind->column, kRestingFrame) : t.frame(kind->image));
            sticky->setPosition(inLayer(m_wildLayer.get(), cellPosition(reel, wholeReel ? kMiddleRow : row)));
            m_wildLayer->addChild(sticky);
            if (wholeReel) {
                m_pinned.push_back(reel);
                // One tall sprite covers the reel, and stopping here also keeps the reel from
                // entering m_pinned twice.
                break;
            }
        }
    }
    // Show everything first, then hide the pinned reels: in the reverse order their cells would
    // come back under the grown wild. m_pinned must also be complete before the family's respin,
    // because reelsToRespin reads it.
    for (SlotsColumn* reel : getColumns()) reel->showAllItem();
    for (size_t reel : m_pinned) hideReel(reel);
    // With every reel pinned the family lands the respin on the next frame.
    RespinSlotsScene::respin();
}

// The answer comes from m_pinned alone, so it holds for the respin _respin last prepared. With
// reels 1 and 3 pinned it gives 0, 2 and 4.
std::vector<size_t> WitchSlotsScene::reelsToRespin(int /*index*/) const {
    std::vector<size_t> reels;
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        if (std::find(m_pinned.begin(), m_pinned.end(), reel) == m_pinned.end()) reels.push_back(reel);
    }
    return reels;
}

void WitchSlotsScene::respinReelLanded(size_t wheel) {
    const std::vector<SpinData>& records = spinState().records;
    const size_t k = static_cast<size_t>(respinIndex());
    // By now respinIndex names the record being landed on, not the one the opening showed. `false`
    // leaves the spin's end to the family.
    if (k < records.size()) land(wheel, records[k], false);
}

void WitchSlotsScene::respinLanded(int index) {
    const std::vector<SpinData>& records = spinState().records;
    const size_t k = static_cast<size_t>(index);
    m_respinFlipWait = 0;
    // The first record has none before it to compare with: k - 1 would wrap around at 0.
    if (k == 0 || k >= records.size()) return;
    getAnimLayer()->removeAllChildren();
    m_expandedWildLayer->removeAllChildren();
    showStatusButton();
    // The previous record tells flipWilds which stickies were on the board when the reels started,
    // so only the new wilds flip.
    m_respinFlipWait = flipWilds(records[k], &records[k - 1]);
}

// --- the lines

void WitchSlotsScene::showExpandedWilds() {
    const SlotsTheme& t = theme();
    const SpinData& last = lastRecord();
    // Looks only at the last record, so after respins the expanding wilds of earlier records don't
    // appear unless they are still in its matrix.
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        int row = 0;
        const WildKind* kind = expandingOn(last.matrix, reel, t.board.rows(static_cast<int>(reel)), row);
        if (!kind) continue;
        eng::Sprite* wild = eng::Sprite::createWithSpriteFrameName(numbered(t, kind->column, kRestingFrame));
        wild->setPosition(inLayer(m_expandedWildLayer.get(), cellPosition(reel, kMiddleRow)));
        m_expandedWildLayer->addChild(wild);
        hideReel(reel);
    }
}

// Undoes the hiding that lines and expanded wilds did, giving a full board from the last record's
// matrix.
void WitchSlotsScene::redrawWithLinePictures() {
    showGrid(lastRecord().matrix);
    for (SlotsColumn* reel : getColumns()) reel->showAllItem();
}

void WitchSlotsScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    const SlotsTheme& t = theme();
    const std::vector<SlotsColumn*>& reels = getColumns();
    // Also the five of a kind's line, shown before the lines' presentation starts.
    setLinePictures(true);
    // Each line starts from a whole board: the reels are reset and the last line's lifted cells
    // and the flip sprites removed, then hiding starts again for this line alone.
    // m_expandedWildLayer is left as it is, so the tall wilds stay between lines.
    for (size_t i = 0; i < reels.size(); ++i) reels[i]->reset(columnOf(last.matrix, i), false);
    getAnimLayer()->removeAllChildren();
    m_wildLayer->removeAllChildren();
    // Scatter cells keep what their animations left of them.
    for (size_t i = 0; i < reels.size(); ++i) {
        for (int row = 0; row < t.board.rows(static_cast<int>(i)); ++row) {
            if (cellOf(last.scatterMatrix, i, static_cast<size_t>(row)) != 1) showCell(i, row);
        }
    }
    const Combination& line = last.combinations[index];
    setTip(line.lineNumber, line.win);
    const std::string cellFrame =
        t.frame(spinState().status == StatusFreeSpin ? t.freeSpin.cellBackground : "item_bg");
    // Falls by 5 a reel, giving 10, 5, 0, -5 and -10 over five reels. It steps in the loop header,
    // so a reel the line skips still uses up its value.
    float sway = 10;
    for (size_t i = 0; i < reels.size(); ++i, sway -= 5) {
        // winLine holds the line's row on each reel and lineChoose whether that cell is part of
        // the win. Lists shorter than the board are treated as not won.
        if (i >= line.winLine.size() || i >= line.lineChoose.size() || line.lineChoose[i] != 1) continue;
        int row = line.winLine[i];
        if (!t.board.shows(static_cast<int>(i), row)) continue;
        const int id = cellOf(last.matrix, i, static_cast<size_t>(row));
        const WildKind* under = WitchTheme::wildKind(cellOf(last.wildMatrix, i, static_cast<size_t>(row)));
        eng::Size cell = t.board.cellSize(static_cast<int>(i), row);
        std::string picture;
        // The wild comes from wildMatrix and not from the cell's own id, so a cell covered by an
        // expanding wild shows the tall picture whatever symbol is in it.
        const bool expanded = under && !under->column.empty();
        if (expanded) {
            // The double expanding wild has a line frame of its own, beyond the 25 its flip plays.
            // The row and height change so the lifted picture covers all three rows from the
            // middle.
            picture = numbered(t, under->column, under->id == 16 ? kDoubleLineFrame : kRestingFrame);
            row = kMiddleRow;
            cell.height *= 3;
        } else {
            const auto symbol = getItemMap().find(id);
            if (symbol != getItemMap().end()) picture = symbol->second.imgName;
        }
        eng::Sprite* image = liftCell(cellPosition(i, row), cell, cellFrame, picture, false, sway);
        if (expanded) {
            hideReel(i);
            continue;
        }
        // The lifted copy takes the cell's place, so the reel's own picture must not show behind
        // it.
        hideCell(i, row);
        for (const AnimatedSymbol& animated : t.animatedSymbols) {
            if (animated.id != id) continue;
            // The loop is centred on the lifted image, whose children are placed from its lower
            // left corner, hence half its size.
            const eng::Size size = image->getContentSize();
            looping(image, t.framePattern(animated.stem), animated.frames, animated.frameTime,
                    eng::Vec2(size.width / 2, size.height / 2) + animated.offset);
        }
    }
    // The last line of a cycle ends it at once: the reels drawn again with every cell shown.
    if (index + 1 >= last.combinations.size()) redrawWithLinePictures();
}

// --- free spins

void WitchSlotsScene::showWinFreeSpin() {
    // The wilds are cleared first so that none is left over the free-spin win. showNormal does the
    // same on the way back.
    clearWilds();
    ClassicMachineScene::showWinFreeSpin();
}

void WitchSlotsScene::showNormal() {
    clearWilds();
    ClassicMachineScene::showNormal();
}
