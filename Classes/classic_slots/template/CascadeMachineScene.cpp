/*
 * Plays a spin answer of several boards as a cascade and runs the free-spin screens over still
 * pictures of the board. The constructor rewires the template's after-spin chain: cascadeStep
 * keeps the chain's continuation, timers carry each step through checkStepWinKind, showStepChoose,
 * lightBadge and drop, and endCascade resumes the chain. freeSpinStep then marks the presentation
 * finished and chooses an award screen or endOfSpin. The award and summary screens hide the wheels
 * behind pictures in m_snapshotLayer, and the grid is set again before the wheels return. The drop
 * layer, the effect layer and m_spinState are shared between these stages.
 */
#include "classic_slots/template/CascadeMachineScene.h"

#include <algorithm>
#include <string>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "scene/actions/EaseActions.h"
#include "ui/ClipNode.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace machine_scene;

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(127, 127, 127);
// Each wheel is told to stop this long after the one before it reports.
constexpr float kNextWheelDelay = 0.5f;
// A step's five of a kind shows this long before its cells, a big win delays them this long.
constexpr float kFiveKindSeconds = 3.0f;
// Spent before a step's cells are lifted, at each step of a spin with a big win outside free
// spins, unless the step has a five of a kind, which brings its own longer wait.
constexpr float kBigWinDelay = 1.0f;
// From a step's drop to the next step, and from the last to the collection step.
constexpr float kStepPause = 1.0f;
constexpr float kSummarySeconds = 4.0f;
constexpr float kCrossFadeSeconds = 1.0f;
constexpr float kMoreBannerSeconds = 3.0f;

// A 960x640 layer centred in a window-sized parent: its own coordinates are the board's.
eng::Layer* centredBoard() {
    eng::Layer* layer = boardLayer();
    // With the anchor honoured at its middle, the layer's centre lies at (480, 320), half of
    // 960x640. Were the anchor ignored, the lower-left corner would land there and the contents
    // would sit up and to the right.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->setPosition(eng::Vec2(480, 320));
    return layer;
}

eng::Sprite* tinted(eng::Sprite* sprite, const eng::Vec2& at, const eng::Color3B& colour) {
    sprite->setPosition(at);
    sprite->setColor(colour);
    return sprite;
}

}  // namespace

// The symbols above a gap sink into it, and new ones follow from over the reel. With rows 0 and 2
// removed the mask is 1 + 4 = 5: the survivor of row 1 sinks one cell to row 2, and two new
// symbols fall two cells each into rows 0 and 1, hence {2, 2, 1}.
std::array<int, 3> CascadeMachineScene::dropCells(unsigned removed) {
    switch (removed & 7u) {
        case 1u:  // row 0
            return {1, 0, 0};
        case 2u:  // row 1
            return {1, 1, 0};
        case 4u:  // row 2
            return {1, 1, 1};
        case 3u:  // rows 0 and 1
            return {3, 3, 0};
        case 5u:  // rows 0 and 2
            return {2, 2, 1};
        case 6u:  // rows 1 and 2
            return {2, 2, 2};
        case 7u:
            return {3, 3, 3};
        default:
            return {0, 0, 0};
    }
}

void CascadeMachineScene::cascadeRecord(SlotsTheme& record) {
    record.everyRecordFits = true;
    record.quickStopOnEveryAnswer = true;
    record.scatterSuspense = false;
    record.autoSpinPause = 1.0f;
}

CascadeMachineScene::CascadeMachineScene(const SlotsTheme& theme) : ClassicMachineScene(theme) {
    using Next = StepChain::Next;
    StepChain& chain = afterSpinChain();
    // The chain goes on only when a step calls its `next`. The cascade does so at once for a
    // single record, and after its last step for several, so the later steps wait for the whole
    // cascade.
    chain.insertAfter("landing", "cascade", [this](const Next& next) { cascadeStep(next); });
    chain.remove("five of a kind");
    chain.remove("lines");
    chain.replace("free spins", [this](const Next& next) { freeSpinStep(next); });
    spinSteps().replace("reels", [this](const Next& next) {
        // These are reset before the reels start. A button pressed while they roll must find the
        // presentation unfinished, or it would start another spin instead of landing them, and
        // symbols left from the last drop would cover the rolling reels.
        m_respinCount = 0;
        m_presentationFinished = false;
        if (m_dropLayer) m_dropLayer->removeAllChildren();
        resetLadder();
        startReels(next);
    });
}

void CascadeMachineScene::addOverlayLayers() {
    m_dropLayer = eng::Layer::create();
    // The board pictures stand in the template's flip node, made once and emptied between pictures.
    m_snapshotLayer = newFlipLayer(5);
    addChild(m_dropLayer.get());
    ClassicMachineScene::addOverlayLayers();
}

// An index past the end gives the last record, so a step may ask for the record after its own
// without a check.
const SpinData& CascadeMachineScene::record(size_t k) const {
    const std::vector<SpinData>& records = spinState().records;
    return k < records.size() ? records[k] : lastRecord();
}

int CascadeMachineScene::badgeFor(int step) const {
    const SlotsTheme::Cascade& c = theme().cascade;
    // Steps past the end of the ladder stay on its last badge. With firstBadge 1 and 5 badges,
    // step 0 gives 1, step 3 gives 4, and step 6 gives 7, cut to 4. The outer bound keeps the
    // result at 0 when there are no badges.
    return std::max(0, std::min(step + c.firstBadge, c.badges - 1));
}

void CascadeMachineScene::onExit() {
    // The fire sound loops, so leaving in the middle of a cascade has to end it here; endCascade
    // may not be reached any more.
    stopFire();
    ClassicMachineScene::onExit();
}

// --- the landing

void CascadeMachineScene::stopAfterLanding(size_t n, float /*delay*/) {
    // The landing of wheel n sets off wheel n + 1 after the fixed delay, whatever delay was passed
    // in. The last wheel has no follower, and a follower that no longer rolls needs no second
    // stop.
    const size_t next = n + 1;
    if (next < getColumns().size() && getColumns()[next]->isRolling()) stopWheel(next, kNextWheelDelay);
}

void CascadeMachineScene::onAutoSpin() {
    if (m_presentationFinished) {
        if (checkCoinsEnoughAndShowBuy()) {
            showLevelAnim();
            spin();
        } else {
            // Too few coins end the auto-spin: the status goes back to normal first, then the spin
            // button is shown and unlocked.
            m_spinState.status = StatusNormal;
            showSpin();
            unlockSpin(0);
        }
    } else if (m_spinState.quickStop) {
        hurryWheels(0);
    }
}

void CascadeMachineScene::onFreeSpin() {
    eng::log("onFreeSpin");
    if (m_presentationFinished) {
        if (freeSpinButtonContinues()) spin();
    } else if (m_spinState.quickStop) {
        hurryWheels(0);
    }
}

// --- the cascade

void CascadeMachineScene::offerDouble() {
    if (m_spinState.status != StatusFreeSpin && m_spinState.win > 0 && !m_spinState.winFree &&
        !m_spinState.winMoreFree)
        showDouble();
}

void CascadeMachineScene::cascadeStep(const StepChain::Next& next) {
    m_respinCount = 0;
    if (spinState().records.size() < 2) {
        // No step counts the win up: it shows at once with the balance.
        setWin(m_spinState.status == StatusFreeSpin ? lastRecord().totalWin : lastRecord().win, true, 2.0f);
        syncAccount();
        offerDouble();
        next();
        return;
    }
    // The continuation is stored before the first step runs. A first record without a winning line
    // can reach endCascade within this very call, which would find nothing to resume and leave the
    // chain standing.
    m_cascadeNext = next;
    checkStepWinKind(0);
}

void CascadeMachineScene::checkStepWinKind(int k) {
    const SpinData& current = record(static_cast<size_t>(k));
    bool fiveOfAKind = false;
    for (const Combination& line : current.combinations) {
        // An empty list must not count, so the test starts false for it. {1, 1, 1, 1, 1} is a five
        // of a kind, {1, 1, 1, 0, 0} is not.
        bool every = !line.lineChoose.empty();
        for (int v : line.lineChoose) every = every && v == 1;
        if (every) {
            fiveOfAKind = true;
            break;
        }
    }
    const auto choose = [this, k] { showStepChoose(k); };
    // The two waits do not add up: a five of a kind holds the cells back 3 s even when the spin is
    // a big win too. With neither, the step goes on at once.
    if (fiveOfAKind) {
        if (KindWinLayer* banner = KindWinLayer::create()) banner->show5KindWin();
        runAction(after(kFiveKindSeconds, choose));
    } else if (m_spinState.status != StatusFreeSpin && !bigWinTypes().empty()) {
        runAction(after(kBigWinDelay, choose));
    } else {
        choose();
    }
}

void CascadeMachineScene::showBoard(const std::vector<std::vector<int> >& grid) {
    // The previous step's fallen pictures already show this grid in part. They are cleared as the
    // wheels take the same symbols, so that nothing is drawn twice.
    m_dropLayer->removeAllChildren();
    getAnimLayer()->removeAllChildren();
    showGrid(grid);
}

void CascadeMachineScene::showStepChoose(int k) {
    const SpinData& current = record(static_cast<size_t>(k));
    // Free spins show the running total, other spins the record's own win. Nothing is added up
    // here: each record's figure is passed on as it stands.
    setWin(m_spinState.status == StatusFreeSpin ? current.totalWin : current.win, true, 2.0f);
    if (current.combinations.empty()) {
        // A record before the last that won nothing cannot drop its cells: the spin ends on the last.
        eng::log("cascade: record %d of %zu has no winning line; the spin ends on the last", k,
                 spinState().records.size());
        showBoard(lastRecord().matrix);
        endCascade();
        return;
    }
    sound()->playSmallWin();
    showBoard(current.matrix);
    const Board& board = theme().board;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(current.choose, reel, static_cast<size_t>(row)) <= 0) continue;
            // The cell is hidden because a free copy takes its place on the effect layer, where
            // liftedSymbol can move or remove it without touching the wheel.
            hideCell(reel, row);
            const int id = cellOf(current.matrix, reel, static_cast<size_t>(row));
            const auto symbol = getItemMap().find(id);
            // An id missing from the item map gets an empty sprite, so the frame and the hook
            // still have a node to work with.
            eng::Sprite* copy = symbol != getItemMap().end()
                                    ? eng::Sprite::createWithSpriteFrameName(symbol->second.imgName)
                                    : eng::Sprite::create();
            const eng::Vec2 at = cellPosition(reel, row);
            copy->setPosition(at);
            getAnimLayer()->addChild(copy, 3);
            showSelectFrame(at);
            liftedSymbol(copy, id, k);
        }
    }
    highlightStarted(k);
    // The badge lights 2 + 1 = 3 s after the cells are lifted, and the next step starts 1 s later.
    // A step without a banner or big-win wait therefore takes 4 s.
    runAction(after(kHighlightSeconds, [this, k] {
        playMoveBadgeSound();
        runAction(after(kBadgeMoveSeconds, [this, k] { lightBadge(k); }));
    }));
}

void CascadeMachineScene::liftedSymbol(eng::Sprite* copy, int, int) {
    copy->runAction(eng::Sequence::create(eng::DelayTime::create(kHighlightSeconds), eng::RemoveSelf::create()));
}

void CascadeMachineScene::lightBadge(int k) {
    const SlotsTheme::Cascade& c = theme().cascade;
    const int badge = badgeFor(k);
    showBadgeLit(badge);
    // A sound still looping is stopped before its id is overwritten; otherwise nothing could stop
    // it later. The loop goes on through the following steps until endCascade.
    if (badge == c.fireBadge && !c.fireSound.empty()) {
        stopFire();
        m_fireSoundId = sound()->playSound(getResPath(c.fireSound).c_str(), true);
    }
    drop(k);
    eng::log("m_respinCount -> %d", k);
    // From the drop on, the board shown is the next record's, so the count moves one ahead of the
    // step just played.
    m_respinCount = k + 1;
    // The last record is only dropped into, never played as a step. Three records make two steps:
    // k = 0 schedules k = 1, and k = 1 ends the cascade.
    const int steps = static_cast<int>(spinState().records.size()) - 1;
    if (k + 1 < steps) {
        runAction(after(kStepPause, [this, k] { checkStepWinKind(k + 1); }));
    } else {
        endCascade();
    }
}

// Covers the changed cells with falling pictures of record k + 1, while untouched cells stay on
// the wheel. The pictures remain as the visible board until the next step, a board picture or the
// next spin clears them.
void CascadeMachineScene::drop(int k) {
    const SpinData& current = record(static_cast<size_t>(k));
    const SpinData& next = record(static_cast<size_t>(k) + 1);
    const Board& board = theme().board;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()) && reel < getColumns().size(); ++reel) {
        const Board::Wheel wheel = board.wheel(static_cast<int>(reel));
        const eng::Vec2 centre = getWheelLayer()->convertToWorldSpace(wheel.position);
        // One clip a reel, the size of its wheel: symbols that start above the reel stay unseen
        // until they fall into it.
        eng::ClipNode* clip = eng::ClipNode::createWithRect(
            eng::Rect(centre.x - wheel.size.width / 2, centre.y - wheel.size.height / 2, wheel.size.width,
                      wheel.size.height));
        m_dropLayer->addChild(clip);
        unsigned removed = 0;
        for (int row = 0; row < 3; ++row) {
            // Bit r stands for row r, as dropCells expects: winning cells in rows 1 and 2 give 2 +
            // 4 = 6.
            if (cellOf(current.choose, reel, static_cast<size_t>(row)) == 1) removed |= 1u << row;
        }
        const std::array<int, 3> cells = dropCells(removed);
        const float h = board.cellSize(static_cast<int>(reel), 0).height;
        for (int row = 0; row < 3 && row < board.rows(static_cast<int>(reel)); ++row) {
            const int d = cells[static_cast<size_t>(row)];
            if (d == 0) continue;
            // Surviving symbols that sink are hidden too, not just the winning ones, since the
            // falling picture of the next record replaces whatever this cell showed.
            hideCell(reel, row);
            const int id = cellOf(next.matrix, reel, static_cast<size_t>(row));
            const auto symbol = getItemMap().find(id);
            eng::Sprite* falling = symbol != getItemMap().end()
                                       ? eng::Sprite::createWithSpriteFrameName(symbol->second.imgName)
                                       : eng::Sprite::create();
            const eng::Vec2 to = cellPosition(reel, row);
            // The start lies d cells above the goal. When row 1 sinks into row 2, d is 1 and the
            // picture starts exactly where the survivor stood, so it looks like the same symbol
            // moving.
            falling->setPosition(to + eng::Vec2(0, h * static_cast<float>(d)));
            clip->addChild(falling);
            falling->runAction(eng::EaseBounceOut::create(eng::MoveTo::create(kDropSeconds, to)));
        }
    }
}

void CascadeMachineScene::stopFire() {
    if (m_fireSoundId != 0) sound()->stopSound(m_fireSoundId);
    // Zero means that no fire sound plays, which makes repeated calls harmless.
    m_fireSoundId = 0;
}

void CascadeMachineScene::endCascade() {
    stopFire();
    syncAccount();
    offerDouble();
    // The member is emptied as the continuation is taken out, so one cascade can resume the chain
    // only once.
    const StepChain::Next next = std::exchange(m_cascadeNext, nullptr);
    if (next) runAction(after(kStepPause, next));
}

// --- the spin's end

void CascadeMachineScene::freeSpinStep(const StepChain::Next& next) {
    // Set before any award screen is scheduled: from here the auto-spin and free-spin buttons
    // start spins instead of landing reels.
    m_presentationFinished = true;
    const SlotsTheme& t = theme();
    if (t.scatter != 0 && (m_spinState.winFree || m_spinState.winMoreFree)) {
        const std::vector<std::vector<int> >& chosen = lastRecord().scatterChoose;
        for (size_t i = 0; i < static_cast<size_t>(t.board.reelCount()); ++i) {
            for (int row = 0; row < t.board.rows(static_cast<int>(i)); ++row) {
                if (cellOf(chosen, i, static_cast<size_t>(row)) == 1) markFreeSpinCell(i, row);
            }
        }
    }
    // A fresh award comes before an extension, and either replaces endOfSpin: the award screens
    // then lead to the next spin themselves.
    if (m_spinState.winFree) {
        runAction(after(t.cascade.freeSpinAwardDelay, [this] { showWinFreeSpin(); }));
    } else if (m_spinState.winMoreFree) {
        runAction(after(t.cascade.moreFreeSpinAwardDelay, [this] { showWinMoreFreeSpin(); }));
    } else {
        endOfSpin();
    }
    // The chain is not held up by the award screens, which open on their own delays.
    next();
}

void CascadeMachineScene::endOfSpin() {
    switch (m_spinState.status) {
        case StatusFreeSpin:
            // The last free spin leads to the summary, and normal play returns only after it.
            // Otherwise the next free spin starts by itself after 1 s.
            if (m_spinState.freeSpinsLeft < 1) {
                lockFreeSpin();
                m_spinState.status = 4;
                showNormal();
            } else {
                runAction(after(1.0f, [this] { spin(); }));
            }
            break;
        case StatusAutoSpin:
            chainNextSpin();
            break;
        default:
            // The button stays locked longer after a win, 1 s against 0.5 s.
            unlockSpin(m_spinState.win > 0 ? 1.0f : 0.5f);
            break;
    }
}

// --- free spins by the board picture

eng::Layer* CascadeMachineScene::createSnapShot(int kind, const eng::Color3B& colour) {
    return boardPicture(kind, colour, true);
}

// Builds the picture from new sprites of the last record, not from the wheels, so it can be made
// while they are hidden.
eng::Layer* CascadeMachineScene::boardPicture(int kind, const eng::Color3B& colour, bool dressed) {
    const SlotsTheme& t = theme();
    eng::Layer* layer = eng::Layer::create();
    const std::string normal = t.frame("item_bg");
    const std::string free = t.frame(t.freeSpin.cellBackground);
    const SpinData& board = lastRecord();
    const bool cells = kind == SnapNormal || kind == SnapFree || kind == SnapIntoFree || kind == SnapIntoNormal;
    const Board& shape = t.board;
    if (cells) {
        const bool fading = kind == SnapIntoFree || kind == SnapIntoNormal;
        // The bottom is the look being left, the top the look being entered. SnapIntoFree puts
        // free over normal and SnapIntoNormal normal over free; the two still kinds use the bottom
        // alone.
        const std::string& bottom = kind == SnapNormal || kind == SnapIntoFree ? normal : free;
        const std::string& top = kind == SnapIntoFree ? free : normal;
        for (size_t reel = 0; reel < static_cast<size_t>(shape.reelCount()); ++reel) {
            for (int row = 0; row < shape.rows(static_cast<int>(reel)); ++row)
                layer->addChild(tinted(eng::Sprite::createWithSpriteFrameName(bottom), cellPosition(reel, row), colour));
        }
        for (size_t reel = 0; reel < static_cast<size_t>(shape.reelCount()); ++reel) {
            for (int row = 0; row < shape.rows(static_cast<int>(reel)); ++row) {
                const eng::Vec2 at = cellPosition(reel, row);
                if (fading) {
                    eng::Sprite* over = tinted(eng::Sprite::createWithSpriteFrameName(top), at, colour);
                    // The new background starts clear and fades in over the old one. The symbol is
                    // a separate sprite and keeps its full strength throughout.
                    over->setOpacity(0);
                    over->runAction(eng::FadeIn::create(kCrossFadeSeconds));
                    layer->addChild(over);
                }
                const auto symbol = getItemMap().find(cellOf(board.matrix, reel, static_cast<size_t>(row)));
                // A cell whose id has no symbol in the item map shows its background alone.
                if (symbol == getItemMap().end()) continue;
                layer->addChild(tinted(eng::Sprite::createWithSpriteFrameName(symbol->second.imgName), at, colour),
                                symbol->second.priority);
            }
        }
    }
    if (!dressed) return layer;
    eng::Layer* dressing = centredBoard();
    dressSnapShot(dressing, colour);
    layer->addChild(dressing, 10);
    return layer;
}

void CascadeMachineScene::clearForPicture() {
    m_dropLayer->removeAllChildren();
    getAnimLayer()->removeAllChildren();
    m_snapshotLayer->removeAllChildren();
}

eng::Layer* CascadeMachineScene::awardPanel() {
    eng::Layer* panel = centredBoard();
    // Order 20 keeps the panel above the board picture, whose own parts are ordered within its
    // layer.
    m_snapshotLayer->addChild(panel, 20);
    return panel;
}

void CascadeMachineScene::showWinFreeSpin() {
    const SlotsTheme& t = theme();
    lockSpin();
    if (!t.freeSpin.enterSound.empty()) sound()->playSound(getResPath(t.freeSpin.enterSound).c_str(), false);
    // The wheels change to free backgrounds while a picture hides the switch. That picture still
    // shows normal ones, so the player sees the change only in the later cross-fade.
    setCellBackgrounds(t.frame(t.freeSpin.cellBackground));
    getWheelLayer()->setVisible(false);
    clearForPicture();
    m_snapshotLayer->addChild(createSnapShot(SnapNormal, kGrey));
    eng::Layer* panel = awardPanel();
    ZQButton* start = ZQButton::create("ui/touch_to_start.png", false);
    start->setPosition(eng::Vec2(480, 210));
    start->addHandler(
        this, "willEnterFreeSpin", [this](eng::Ref*, unsigned) { willEnterFreeSpin(); },
        static_cast<unsigned>(eng::ControlEvent::TouchDown));
    panel->addChild(start);
    eng::Sprite* light = eng::Sprite::create("ui/touch_to_start_light.png");
    light->setPosition(eng::Vec2(480, 210));
    light->runAction(forever(eng::Blink::create(0.5f, 1)));
    panel->addChild(light);
    eng::Sprite* awarded = eng::Sprite::createWithSpriteFrameName(t.frame(t.freeSpin.awarded));
    awarded->setPosition(eng::Vec2(480, 330));
    panel->addChild(awarded);
    eng::Sprite* number = eng::Sprite::createWithSpriteFrameName(freeSpinNumberFrame());
    number->setPosition(eng::Vec2(480, 460));
    panel->addChild(number);
    eng::log("m_spinData[m_spinData.size()-1].winFreeCount->%d", lastRecord().winFreeCount);
    setFreeSpinNumber(m_spinState.freeSpinsLeft);
}

void CascadeMachineScene::willEnterFreeSpin() {
    // The screen goes with its button: a second touch finds nothing to start.
    if (!m_snapshotLayer->getChildrenCount() || isLeaving()) return;
    sound()->playSound("sound/speed_up", false);
    m_snapshotLayer->removeAllChildren();
    m_snapshotLayer->addChild(createSnapShot(SnapIntoFree, kWhite));
    fadeFreeBackground(true);
    // The wheels come back only when the fade has run its full second, so they replace a picture
    // that already has free backgrounds.
    runAction(after(kCrossFadeSeconds, [this] { enterFreeSpin(); }));
}

void CascadeMachineScene::enterFreeSpin() {
    sound()->playMusic(getResPath(theme().freeSpinMusic).c_str(), true);
    // The status changes only now, after the award. The spin that won the free spins has thus
    // shown its own win, not the free-spin total.
    m_spinState.status = StatusFreeSpin;
    showFreeSpin();
    unlockFreeSpin(0);
    setFreeSpinNumber(m_spinState.freeSpinsLeft);
    m_snapshotLayer->removeAllChildren();
    // The cascade left cells hidden and the wheels on an earlier record. The last board is set
    // before they are shown, so that they match the picture just removed.
    showGrid(lastRecord().matrix);
    getWheelLayer()->setVisible(true);
    freeSpinsEntered();
    runAction(after(1.0f, [this] { spin(); }));
}

void CascadeMachineScene::showWinMoreFreeSpin() {
    const SlotsTheme& t = theme();
    // The new count shows as soon as the banner opens, before the next free spin takes one from
    // it.
    setFreeSpinNumber(m_spinState.freeSpinsLeft);
    m_spinState.status = StatusFreeSpin;
    unlockFreeSpin(0);
    getWheelLayer()->setVisible(false);
    clearForPicture();
    m_snapshotLayer->addChild(createSnapShot(SnapFree, kGrey));
    eng::Layer* panel = awardPanel();
    eng::Sprite* awarded = eng::Sprite::createWithSpriteFrameName(t.frame(t.freeSpin.moreAwarded));
    awarded->setPosition(eng::Vec2(480, 260));
    panel->addChild(awarded);
    eng::Sprite* number = eng::Sprite::createWithSpriteFrameName(freeSpinNumberFrame());
    number->setPosition(eng::Vec2(480, 400));
    panel->addChild(number);
    // No touch is needed here: free play goes on by itself when the banner's time is up.
    runAction(after(kMoreBannerSeconds, [this] { enterMoreFreeSpin(); }));
}

void CascadeMachineScene::enterMoreFreeSpin() {
    m_snapshotLayer->removeAllChildren();
    showGrid(lastRecord().matrix);
    getWheelLayer()->setVisible(true);
    spin();
}

void CascadeMachineScene::showNormal() {
    const SlotsTheme& t = theme();
    eng::log("showNormal");
    sound()->stopMusic();
    sound()->playSound("sound/summary", false);
    // Normal backgrounds are put on the wheels out of sight, while the summary still pictures the
    // free board.
    setCellBackgrounds(t.frame("item_bg"));
    getWheelLayer()->setVisible(false);
    clearForPicture();
    // The last free board on free cell backgrounds, without its dressing, which the panel carries.
    m_snapshotLayer->addChild(boardPicture(SnapFree, kGrey, false));
    eng::Layer* panel = awardPanel();
    dressSnapShot(panel, kGrey);
    eng::Sprite* won = eng::Sprite::create("ui/credits_won.png");
    won->setPosition(eng::Vec2(480, 380));
    panel->addChild(won);
    eng::Sprite* coinBg = eng::Sprite::createWithSpriteFrameName("big_win_coin_bg.png");
    coinBg->setPosition(eng::Vec2(480, 280));
    panel->addChild(coinBg);
    NumberLabel* total = NumberLabel::create(0, "fonts/Bebas Neue.ttf", 50, "$ ", "", NumberFormatOriginal);
    total->setPosition(eng::Vec2(480, 280));
    panel->addChild(total);
    total->setNumber(lastRecord().totalWin, true, 2.0f);
    // The summary closes by timer alone, and willEnterNormal then starts the fade back.
    runAction(after(kSummarySeconds, [this] { willEnterNormal(); }));
}

void CascadeMachineScene::willEnterNormal() {
    sound()->playSound("sound/speed_down", false);
    m_snapshotLayer->removeAllChildren();
    m_snapshotLayer->addChild(createSnapShot(SnapIntoNormal, kWhite));
    fadeFreeBackground(false);
    runAction(after(kCrossFadeSeconds, [this] { enterNormal(); }));
}

void CascadeMachineScene::enterNormal() {
    // Only now does play count as normal again; through the summary and the fade the status set by
    // endOfSpin stands.
    m_spinState.status = StatusNormal;
    showSpin();
    unlockSpin(0);
    m_snapshotLayer->removeAllChildren();
    // The fade pictured the last record, but the wheels take the board of returnRecord, so a
    // machine that overrides it changes the symbols at this moment.
    showGrid(returnRecord().matrix);
    getWheelLayer()->setVisible(true);
    normalPlayEntered();
}
