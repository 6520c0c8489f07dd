/*
 * Runs the Kingkong machine, where a reel that is wild in every row becomes a Kingkong reel with
 * one long animation over its whole height. Each landing checks its reel, and after all have
 * landed a reveal step swaps surprise cells for the last record's symbols and checks again.
 * `m_kingkongReels` carries the result to the win display, which sways such reels whole and lifts
 * the other winning cells singly. `m_allStopped` decides whether a long animation must hold back
 * the spin's end. Each board has its own clip nodes, and the effect layers are emptied together
 * between stages.
 */
#include "classic_slots/kingkong/KingkongSlotsScene.h"

#include <string>
#include <vector>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Log.h"
#include "base/Value.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "platform/PlatformAPI.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "widgets/SoundManager.h"

using namespace machine_scene;

namespace {

// The size of `m_kingkongReels`, which `checkKingkong` indexes after testing only the board's reel
// count: no board may have more reels than this.
constexpr int kReels = 6;
// The small wild animation on each cell of a Kingkong reel, then the long one over the reel.
constexpr int kSmallFrames = 24;
constexpr float kSmallFrameTime = 0.1f;
// 24 frames of 0.1 s make 2.4 s, the time the long animation waits after the small ones start.
constexpr float kSmallSeconds = kSmallFrames * kSmallFrameTime;
constexpr int kLongFrames = 45;
constexpr float kLongFrameTime = 0.05f;
// 45 frames of 0.05 s make 2.25 s.
constexpr float kLongSeconds = kLongFrames * kLongFrameTime;
// The surprise cells play for 1 s; the reveal goes on 2.2 s after it began, or once a reel it turned
// all wild has played both animations.
constexpr int kSurpriseFrames = 22;
constexpr float kRevealSeconds = 2.2f;
// Each next reel stops this long after the one before has landed.
constexpr float kNextReelDelay = 0.1f;
// A line appears every 0.03 s, and the one before turns green as it does.
constexpr float kLineStep = 0.03f;
// The long animation hangs from the top cell's background, this far above its centre.
const eng::Vec2 kLongAnchorOffset(4, 102);
// Cell backgrounds stand this far above the rows' centres.
const eng::Vec2 kCellBackgroundOffset(0, 5);

// The cell background of the lowest row of reel `reel` on `board`.
eng::Vec2 bottomCellBackground(const Board& board, int reel) {
    // Columns are centred on `kBoardY`: one row stands on it, three rows put the lowest two half
    // cells below it.
    const int rows = board.rows(reel);
    const float x = KingkongTheme::kCellWidth * static_cast<float>(reel) + 80;
    const float y = KingkongTheme::kBoardY - KingkongTheme::kCellHeight / 2 * static_cast<float>(rows - 1);
    return eng::Vec2(x, y) + kCellBackgroundOffset;
}

}  // namespace

KingkongSlotsScene::KingkongSlotsScene() : m_kingkongReels(kReels, false) {
    using Next = StepChain::Next;
    // The landing clears what the reels' landings left instead of showing every cell, and the
    // surprise reveal follows it.
    afterSpinChain().replace("landing", [this](const Next& next) {
        // Set before anything later can start a long animation: from here on the chain's own steps
        // do the waiting, and no hold on the spin's end is taken.
        m_allStopped = true;
        removeAllAnimation();
        startChain(false, next);
    });
    // The reveal needs the landing step's clean layers, since a long animation left in a clip node
    // would keep a new one from starting.
    afterSpinChain().insertAfter("landing", "surprise", [this](const Next& next) { checkSurprise(next); });
    // Six of a kind shows its banner alone, without its line.
    afterSpinChain().replace("five of a kind", [this](const Next& next) { checkWinKind(next, false); });
}

bool KingkongSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!initWithData(data, info)) return false;
    eng::log("Kingkong init");
    const bool free = isFreeBoard();
    // Both titles are built whichever board the scene opens on; the flag is true only for the
    // title of that board.
    m_normalTitle = KingkongTitleLayer::create(eng::Vec2(190, 590), !free);
    m_freeTitle = KingkongTitleLayer::create(eng::Vec2(740, 570), free);
    if (!m_normalTitle || !m_freeTitle) return false;
    m_normalTitle->setTitleOffset(eng::Vec2(-55, -15));
    m_freeTitle->setTitleOffset(eng::Vec2(55, -15));
    getWheelLayer()->addChild(m_normalTitle.get(), 3);
    getWheelLayer()->addChild(m_freeTitle.get(), 3);
    return true;
}

void KingkongSlotsScene::addOverlayLayers() {
    // The clip nodes of both boards lie over the effect and landing layers, under the pay table.
    m_clipLayer = boardLayer();
    // Nodes are pushed in reel order, so a reel's number is its index in the list. The lists hold
    // plain pointers and the layer owns the nodes, so the nodes are emptied but must not be taken
    // off the layer while the lists are in use.
    for (bool free : {false, true}) {
        const Board& board = theme().boardOf(free);
        std::vector<eng::ClipNode*>& clips = free ? m_freeClips : m_normalClips;
        for (int reel = 0; reel < board.reelCount(); ++reel) {
            const eng::Vec2 p = bottomCellBackground(board, reel);
            const float height = KingkongTheme::kCellHeight * static_cast<float>(board.rows(reel)) + 6;
            // The window is 240 wide, centred on the reel: a centre at x = 200 spans 80 to 320.
            // Its height follows the reel's rows, so a long picture is cut at the reel's foot.
            eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(p.x - 120, p.y - (free ? 47 : 46), 240, height));
            m_clipLayer->addChild(clip);
            clips.push_back(clip);
        }
    }
    // Children added later are drawn over earlier ones of the same order, so this sequence is the
    // stacking itself.
    addChild(getAnimLayer());
    addChild(getStopAnimLayer());
    addChild(m_clipLayer.get());
    addChild(getPaytableLayer());
}

// Gives null for a reel the chosen board does not have, and callers test for it.
eng::ClipNode* KingkongSlotsScene::clipNode(size_t reel, bool freeBoard) const {
    const std::vector<eng::ClipNode*>& clips = freeBoard ? m_freeClips : m_normalClips;
    return reel < clips.size() ? clips[reel] : nullptr;
}

// Forgets the last spin's Kingkong reels before new landings mark theirs, and makes landings hold
// the spin's end again.
void KingkongSlotsScene::onAnswerTaken(const KingkongAPI&) {
    m_allStopped = false;
    m_kingkongReels.assign(kReels, false);
}

// Empties the clip nodes but keeps them for the next use. `m_kingkongReels` is left alone, so
// `showChoose` can clear the pictures and still know which reels to sway.
void KingkongSlotsScene::removeAllAnimation() {
    for (eng::ClipNode* clip : m_normalClips) clip->removeAllChildren();
    for (eng::ClipNode* clip : m_freeClips) clip->removeAllChildren();
    clearDrawLine();
    getAnimLayer()->removeAllChildren();
    getStopAnimLayer()->removeAllChildren();
}

void KingkongSlotsScene::clearLandingForSpin() {
    removeAllAnimation();
}

void KingkongSlotsScene::clearChosenCells() {
    removeAllAnimation();
}

// --- the reels land

void KingkongSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const size_t n = static_cast<size_t>(landed);
    playLandingAnimation(n);
    const ScatterTally tally = scattersUpTo(n);
    // Checked against the first record, with no delay. It runs before `endLanding`, so that a long
    // animation's hold is in place before the landing is reported as over.
    checkKingkong(landed, 0, 0);
    // With `here` set the count less one is passed, so a count of 3 gives 2; otherwise -1.
    endLanding(n, tally.here ? tally.count - 1 : -1, false);
}

// The delay handed in is dropped for a fixed 0.1 s, so nothing that came before stretches the
// pause between reels.
void KingkongSlotsScene::stopAfterLanding(size_t n, float) {
    ClassicMachineScene::stopAfterLanding(n, kNextReelDelay);
}

void KingkongSlotsScene::hurryWheels(float) {
    // Every rolling reel at once, whichever button asked.
    ClassicMachineScene::hurryWheels(0);
}

// True when the record's wild column is nonzero in every row the reel shows. It then marks the
// reel, starts a small animation on each cell after `delay` and the long one 2.4 s later. On four
// rows, 1 1 1 0 fails at the last row, and so does a column of only three values.
bool KingkongSlotsScene::checkKingkong(int reel, int record, float delay) {
    const std::vector<SpinData>& records = spinState().records;
    // Also turns away a record index of -1, which the reveal passes when there are no records.
    if (reel < 0 || reel >= board().reelCount() || record < 0 || static_cast<size_t>(record) >= records.size())
        return false;
    const std::vector<std::vector<int> >& wilds = records[static_cast<size_t>(record)].wildMatrix;
    const int rows = board().rows(reel);
    // A column shorter than the reel reads 0 where it ends: no Kingkong reel.
    for (int row = 0; row < rows; ++row) {
        if (cellOf(wilds, static_cast<size_t>(reel), static_cast<size_t>(row)) == 0) return false;
    }
    m_kingkongReels[static_cast<size_t>(reel)] = true;
    eng::log("delay=%.2f", delay);
    for (int row = 0; row < rows; ++row) playSmallKingkongAnimation(row, reel, delay);
    playKingkongAnimation(reel, delay + kSmallSeconds);
    return true;
}

// The sprite starts without a picture, so nothing shows on the cell until the delay is over and
// the frames begin. It removes itself at the end.
void KingkongSlotsScene::playSmallKingkongAnimation(int row, int reel, float delay) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setPosition(cellPosition(static_cast<size_t>(reel), row) - eng::Vec2(1, 0));
    getStopAnimLayer()->addChild(sprite);
    sprite->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), frames(theme().framePattern("item_wild_anim"), kSmallFrames, kSmallFrameTime),
         eng::RemoveSelf::create()}));
}

void KingkongSlotsScene::playKingkongAnimation(int reel, float delay) {
    eng::ClipNode* clip = clipNode(static_cast<size_t>(reel), isFreeBoard());
    // A clip node with a child is already playing its reel's animation; a second call must not
    // stack another on it or take another hold.
    if (!clip || !clip->getChildren().empty()) return;
    const std::string pattern = theme().framePattern("item_long_wild_anim");
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
    // The first frame is in place from the start but transparent, and the short fade shows it only
    // when the delay ends.
    sprite->setOpacity(0);
    // Anchored at its top centre, the tall picture hangs down from the top cell whatever the
    // reel's row count.
    sprite->setAnchorPoint(eng::Vec2(0.5f, 1));
    sprite->setPosition(cellPosition(static_cast<size_t>(reel), 0) + kCellBackgroundOffset + kLongAnchorOffset);
    clip->addChild(sprite);
    std::vector<eng::FiniteTimeAction*> steps{
        eng::DelayTime::create(delay), eng::FadeIn::create(0.01f), eng::CallFunc::create([this] {
            SoundManager::getInstance()->playSound(getResPath("sound/kingkong_power").c_str(), false);
        }),
        frames(pattern, kLongFrames, kLongFrameTime)};
    // Started while the reels land, it holds the spin's end until it has played.
    if (!m_allStopped) {
        const unsigned hold = holdSpinEnd();
        // Each hold is given back with the number it was taken under. The step is added after the
        // frames, so the spin cannot end while they play.
        steps.push_back(eng::CallFunc::create([this, hold] { releaseSpinEnd(hold); }));
    }
    steps.push_back(eng::RemoveSelf::create());
    sprite->runAction(eng::Sequence::create(steps));
}

// Loops at 15 frames a second until the effect layer is next cleared.
void KingkongSlotsScene::showScatterMark(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    eng::Sprite* scatter = eng::Sprite::createWithSpriteFrameName(t.frame("item_scatter"));
    scatter->setPosition(point);
    getAnimLayer()->addChild(scatter, 5);
    scatter->runAction(forever(frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 1.0f / 15)));
}

// --- the surprise reveal

void KingkongSlotsScene::checkSurprise(const StepChain::Next& next) {
    const Board& shown = board();
    const SpinData& first = firstRecord();
    std::vector<bool> marked(static_cast<size_t>(shown.reelCount()), false);
    bool any = false;
    for (int reel = 0; reel < shown.reelCount(); ++reel) {
        for (int row = 0; row < shown.rows(reel); ++row) {
            if (cellOf(first.matrix, static_cast<size_t>(reel), static_cast<size_t>(row)) != KingkongTheme::kSurprise)
                continue;
            marked[static_cast<size_t>(reel)] = true;
            any = true;
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(theme().frame("item_surprise"));
            sprite->setPosition(cellPosition(static_cast<size_t>(reel), row));
            getAnimLayer()->addChild(sprite);
            // 22 frames at 1/22 s each take 1 s, well within the 2.2 s the reveal lasts.
            sprite->runAction(eng::Sequence::create(
                frames(theme().framePattern("item_surprise_anim"), kSurpriseFrames, 1.0f / kSurpriseFrames),
                eng::RemoveSelf::create()));
        }
    }
    if (!any) {
        next();
        return;
    }
    PlatformAPI::playVibrateEffect("Gorilla_LeafRip");
    const SpinData& last = lastRecord();
    // The grid changes at once, while the surprise animations are just starting, so the new
    // symbols are in place when those remove themselves.
    showGrid(last.matrix);
    const int lastIndex = static_cast<int>(spinState().records.size()) - 1;
    for (int reel = 0; reel < shown.reelCount(); ++reel) {
        // Only reels that held a surprise can set off the second check; a reel that was wild from
        // the start does not.
        if (!marked[static_cast<size_t>(reel)]) continue;
        bool allWild = true;
        for (int row = 0; row < shown.rows(reel); ++row) {
            allWild = allWild &&
                      cellOf(last.matrix, static_cast<size_t>(reel), static_cast<size_t>(row)) == KingkongTheme::kWild;
        }
        if (!allWild) continue;
        // One such reel is enough to check every reel against the last record. The landing step
        // emptied the clip nodes, so a reel already marked at its landing plays again along with
        // the new ones.
        for (int k = 0; k < shown.reelCount(); ++k) checkKingkong(k, lastIndex, kRevealSeconds);
        // 2.4 + 2.25 + 2.2 = 6.85 s, the whole delayed run. The return keeps a second all-wild
        // reel from starting another timer and calling `next` twice.
        runAction(after(kSmallSeconds + kLongSeconds + kRevealSeconds, next));
        return;
    }
    runAction(after(kRevealSeconds, next));
}

// --- the win

float KingkongSlotsScene::drawWinLines() {
    const std::vector<Combination>& lines = lastRecord().combinations;
    const Board& shown = board();
    std::vector<std::vector<eng::Vec2> > drawn;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<eng::Vec2> points;
        const std::vector<int>& rows = lines[i].winLine;
        for (size_t reel = 0; reel < rows.size(); ++reel) {
            // A point off its reel's rows is left out; the line joins the others.
            if (!shown.shows(static_cast<int>(reel), rows[reel])) continue;
            points.push_back(cellPosition(reel, rows[reel]));
        }
        drawLine(points, eng::Color3B(255, 0, 0), static_cast<float>(i) * kLineStep);
        // Line i turns the line before it green one step after appearing itself. With three lines,
        // red comes at 0, 0.03 and 0.06 s and green for the first two at 0.06 and 0.09 s; the last
        // stays red.
        if (i > 0) drawLine(drawn.back(), eng::Color3B(0, 255, 0), static_cast<float>(i + 1) * kLineStep);
        // Pushed only now, so that `drawn.back()` above is still the line before.
        drawn.push_back(points);
    }
    if (!lines.empty()) PlatformAPI::playVibrateEffect("Gorilla_BranchMatch");
    // Three lines give 0.09 s, none gives 0.
    return static_cast<float>(lines.size()) * kLineStep;
}

void KingkongSlotsScene::showChoose() {
    clearDrawLine();
    const SpinData& last = lastRecord();
    // The earlier display is ended before the test for combinations, so a spin without a win also
    // leaves none standing.
    endChosenCells();
    if (last.combinations.empty()) {
        eng::log("combination size=0, showChosse return");
        return;
    }
    PlatformAPI::playVibrateEffect("Gorilla_TileElevation_Loop");
    removeAllAnimation();
    const SlotsTheme& t = theme();
    const Board& shown = board();
    const std::string cellFrame = t.frame(isFreeBoard() ? t.freeSpin.cellBackground : "item_bg");
    for (size_t reel = 0; reel < last.choose.size() && reel < static_cast<size_t>(shown.reelCount()); ++reel) {
        // Falls by 5 a reel, from 10 on reel 0 through 0 on reel 2 to -15 on reel 5.
        const float dx = 10 - 5 * static_cast<float>(reel);
        // A Kingkong reel moves as one picture, so its cells are not lifted one by one, whatever
        // `choose` holds for them.
        if (isKingkongReel(reel)) {
            swayKingkongReel(reel, dx);
            continue;
        }
        for (int row = 0; row < shown.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(last.choose, reel, static_cast<size_t>(row)) <= 0) continue;
            const int id = cellOf(last.matrix, reel, static_cast<size_t>(row));
            const auto symbol = getItemMap().find(id);
            eng::Sprite* picture = liftCell(cellPosition(reel, row), shown.cellSize(static_cast<int>(reel), row), cellFrame,
                                            symbol != getItemMap().end() ? symbol->second.imgName : std::string(), false,
                                            dx);
            // The reel's own cell is hidden, or it would show behind the lifted picture.
            hideCell(reel, row);
            for (const AnimatedSymbol& animated : t.animatedSymbols) {
                if (animated.id != id) continue;
                picture->runAction(forever(frames(t.framePattern(animated.stem), animated.frames, animated.frameTime)));
            }
        }
    }
}

// An empty holder carries the movement and its child plays the frames, so the two loops of
// different length run independently.
void KingkongSlotsScene::swayKingkongReel(size_t reel, float dx) {
    eng::ClipNode* clip = clipNode(reel, isFreeBoard());
    if (!clip) return;
    if (isFreeBoard()) eng::log("%d, %d", 0, static_cast<int>(reel));
    const std::string pattern = theme().framePattern("item_long_wild_anim");
    eng::Sprite* node = eng::Sprite::create();
    node->setAnchorPoint(eng::Vec2(0.5f, 1));
    node->setPosition(cellPosition(reel, 0) + kCellBackgroundOffset + kLongAnchorOffset);
    clip->addChild(node, 3);
    // The second half undoes the first, so the loop never drifts: on reel 0 the holder goes 10
    // left and 20 up at 1.05 size, then back, in 1 s.
    node->runAction(
        forever(eng::Sequence::create(eng::Spawn::create({eng::MoveBy::create(0.5f, eng::Vec2(-dx, 20)),
                                                          eng::ScaleTo::create(0.5f, 1.05f)}),
                                      eng::Spawn::create({eng::MoveBy::create(0.5f, eng::Vec2(dx, -20)),
                                                          eng::ScaleTo::create(0.5f, 1.0f)}))));
    eng::Sprite* wild = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
    wild->setAnchorPoint(eng::Vec2(0.5f, 1));
    const eng::Size size = node->getContentSize();
    // The top centre of the holder, so both hang from the same point.
    wild->setPosition(eng::Vec2(size.width / 2, size.height));
    node->addChild(wild, 2);
    // All 45 frames in 2 s, slightly faster than the 2.25 s run at a landing.
    wild->runAction(forever(frames(pattern, kLongFrames, 2.0f / kLongFrames)));
    for (int row = 0; row < board().rows(static_cast<int>(reel)); ++row) hideCell(reel, row);
}

// --- free spins

void KingkongSlotsScene::showWinFreeSpin() {
    // The titles hand over in pairs: the normal one stops blinking here and the free one starts
    // when the flip to free spins ends. The way back does the reverse.
    m_normalTitle->stopBlink();
    removeAllAnimation();
    ClassicMachineScene::showWinFreeSpin();
}

void KingkongSlotsScene::flip2FreeSpin() {
    PlatformAPI::playVibrateEffect("ScreenFlip");
    ClassicMachineScene::flip2FreeSpin();
}

// Waits for the end of the flip, when the free board is the one in view.
void KingkongSlotsScene::flip2FreeSpinEnd() {
    m_freeTitle->startBlink();
    ClassicMachineScene::flip2FreeSpinEnd();
}

void KingkongSlotsScene::showWinMoreFreeSpin() {
    // Clears the win display first, so the template's step starts on empty effect layers.
    removeAllAnimation();
    ClassicMachineScene::showWinMoreFreeSpin();
}

void KingkongSlotsScene::showNormal() {
    removeAllAnimation();
    ClassicMachineScene::showNormal();
    // Ends the blinking begun in `flip2FreeSpinEnd`; the normal title takes over only in
    // `flip2NormalEnd`, so neither blinks during the flip back.
    m_freeTitle->stopBlink();
}

void KingkongSlotsScene::flip2Normal() {
    PlatformAPI::playVibrateEffect("ScreenFlip");
    ClassicMachineScene::flip2Normal();
}

void KingkongSlotsScene::flip2NormalEnd() {
    m_normalTitle->startBlink();
    ClassicMachineScene::flip2NormalEnd();
}
