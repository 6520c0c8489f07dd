/*
 * Runs a machine of short reels followed by long ones, where a short reel landing full of wilds
 * sends halos to the long reel kShortReels places on. Control goes from the landing through
 * checkTransformer and showTransformer to onTransformerEnd, which shows that long reel from the
 * second record; a hold keeps the spin from ending meanwhile. Scatter animations live in two clip
 * regions, one per reel length, halos in a layer of their own and win pictures in the animation
 * layer, so each group can be cleared without the others. m_stopPressed lasts from the stop button
 * to the next answer and switches the suspense off.
 */
#include "classic_slots/pirate/PirateSlotsScene.h"

#include <string>
#include <vector>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

using namespace machine_scene;

namespace {

// Height of one row in both windows: 300 / 75 gives four rows on the short reels, 525 / 75 seven
// on the long ones.
constexpr float kRow = 75;
// The clip regions over the short and the long reels, the latter also the figures' window.
const eng::Rect kShortRegion(-18, 214.5f, 528, 300);
const eng::Rect kLongRegion(450, 98, 528, 525);
// A move: the halos burn in 0.42 s, fly for 0.4 s and burn out in 1.4 s.
constexpr int kHaloFrames = 14;
constexpr float kHaloBurn = kHaloFrames * 0.03f;
constexpr float kHaloFlight = 0.4f;
constexpr float kHaloEnd = kHaloFrames * 0.1f;
// 0.42 + 0.4 + 1.4 = 2.22 s. onTransformerEnd is scheduled by this sum, so it has to match the
// steps of the halo sequence.
constexpr float kMoveSeconds = kHaloBurn + kHaloFlight + kHaloEnd;

bool isShort(size_t reel) { return reel < static_cast<size_t>(PirateTheme::kShortReels); }

// The frames of a figure, by any of its three cells.
struct Figure {
    int top;
    int middle;
    int bottom;
    const char* stem;
    int frames;
    float frameTime;
};
// Both figures loop in two seconds: 20 frames of 0.1 s here, 32 of 0.0625 s for the man.
const Figure kWoman{PirateTheme::kWomanTop, PirateTheme::kWomanMiddle, PirateTheme::kWomanBottom, "women_l_anim", 20,
                    0.1f};
const Figure kMan{PirateTheme::kManTop, PirateTheme::kManMiddle, PirateTheme::kManBottom, "men_l_anim", 32, 0.0625f};

// Tests a range, so a figure's three ids must be consecutive with the top lowest and the bottom
// highest. Other ids give nullptr.
const Figure* figureOf(int id) {
    if (id >= kWoman.top && id <= kWoman.bottom) return &kWoman;
    if (id >= kMan.top && id <= kMan.bottom) return &kMan;
    return nullptr;
}

}  // namespace

PirateSlotsScene::PirateSlotsScene() {
    using Next = StepChain::Next;
    // The spin's end takes the halos away and keeps the scatters playing in their regions.
    afterSpinChain().replace("landing", [this](const Next& next) {
        // The halos stay as children after burning out, since their sequence does not remove them;
        // this clears them together.
        m_wildMoveLayer->removeAllChildren();
        startChain(false, next);
    });
}

// Fails when the base setup fails or the title picture cannot be created, before anything is added
// for the title.
bool PirateSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!initWithData(data, info)) return false;
    eng::log("Pirate init");
    eng::Sprite* title = eng::Sprite::create(getResPath("frame_title.png"));
    if (!title) return false;
    title->setPosition(eng::Vec2(165, 570));
    getWheelLayer()->addChild(title, 3);
    // One round takes 16 s: 2 fading out, 6 hidden, 2 fading in, 6 shown.
    title->runAction(forever(eng::Sequence::create({eng::FadeOut::create(2.0f), eng::DelayTime::create(6.0f),
                                                    eng::FadeIn::create(2.0f), eng::DelayTime::create(6.0f)})));
    return true;
}

// Builds the cells a reel rolls on, not the ones it lands on. A short reel gets 100 random ids
// from 1 to 12. A long one gets 30 + 3 + 30 + 3 + 30 = 96 cells, with plain ids from 1 to 10 and
// both figures whole, so no figure rolls past in pieces.
std::vector<int> PirateSlotsScene::reelStrip(int reel) {
    // The remainder runs from 0 to kinds - 1, so adding 1 gives ids 1 to kinds; kinds must not be
    // 0.
    const auto random = [](int kinds) { return static_cast<int>(Util::randNum() % static_cast<unsigned>(kinds)) + 1; };
    std::vector<int> strip;
    if (isShort(static_cast<size_t>(reel))) {
        for (int i = 0; i < 100; ++i) strip.push_back(random(12));
        return strip;
    }
    // Laid upward, each figure rolls past with its top cell uppermost.
    const auto plain = [&] {
        for (int i = 0; i < 30; ++i) strip.push_back(random(10));
    };
    plain();
    strip.insert(strip.end(), {PirateTheme::kWomanBottom, PirateTheme::kWomanMiddle, PirateTheme::kWomanTop});
    plain();
    strip.insert(strip.end(), {PirateTheme::kManBottom, PirateTheme::kManMiddle, PirateTheme::kManTop});
    plain();
    return strip;
}

void PirateSlotsScene::addOverlayLayers() {
    m_clipLayer = boardLayer();
    for (const eng::Rect& rect : {kShortRegion, kLongRegion}) {
        eng::ClipNode* region = eng::ClipNode::createWithRect(rect);
        m_clipLayer->addChild(region);
        // The short region goes in first and the long one second, which is the order clipRegion
        // reads them by.
        m_regions.push_back(region);
    }
    m_wildMoveLayer = eng::Layer::create();
    addChild(getAnimLayer());
    addChild(getStopAnimLayer());
    addChild(m_clipLayer.get());
    addChild(m_wildMoveLayer.get());
    addChild(getPaytableLayer());
}

// Gives nullptr until both regions are built, so callers have to check the result.
eng::ClipNode* PirateSlotsScene::clipRegion(size_t reel) const {
    if (m_regions.size() < 2) return nullptr;
    return isShort(reel) ? m_regions[0] : m_regions[1];
}

void PirateSlotsScene::onAnswerTaken(const PirateAPI&) {
    // Suspense is possible again for the new spin, whatever was pressed in the last one.
    m_stopPressed = false;
}

// Scatters and their marks sit in the regions and are spared on request; the animation layer, with
// win pictures and reel lights, is emptied either way.
void PirateSlotsScene::removeAllAnimation(bool keepScatters) {
    if (!keepScatters) {
        for (eng::ClipNode* region : m_regions) region->removeAllChildren();
    }
    getAnimLayer()->removeAllChildren();
}

void PirateSlotsScene::clearLandingForSpin() {
    ClassicMachineScene::clearLandingForSpin();
    removeAllAnimation(false);
}

void PirateSlotsScene::clearChosenCells() {
    removeAllAnimation(false);
}

// Cell positions are used unchanged inside a region, so a region must keep the same origin as the
// board's cells.
eng::Node* PirateSlotsScene::addToRegion(size_t reel, int row, eng::Node* node, int z) {
    node->setPosition(cellPosition(reel, row));
    if (eng::ClipNode* region = clipRegion(reel)) region->addChild(node, z);
    return node;
}

// With `once` the sprite plays its frames and removes itself; otherwise it loops until the regions
// are emptied.
void PirateSlotsScene::playScatterAnimation(int row, int reel, bool once) {
    const SlotsTheme& t = theme();
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(t.frame("item_scatter"));
    addToRegion(static_cast<size_t>(reel), row, sprite, 0);
    eng::Animate* play = frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 0.1f);
    sprite->runAction(once ? static_cast<eng::Action*>(eng::Sequence::create(play, eng::RemoveSelf::create()))
                           : forever(play));
}

void PirateSlotsScene::showScatterSelected(int row, int reel, bool once) {
    const std::string pattern = theme().framePattern("scatter_select");
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
    // z 5 keeps the mark above the scatter, which is added to the same region at 0.
    addToRegion(static_cast<size_t>(reel), row, sprite, 5);
    eng::Animate* play = frames(pattern, 10, 0.05f);
    sprite->runAction(once ? static_cast<eng::Action*>(eng::Sequence::create(play, eng::RemoveSelf::create()))
                           : forever(play));
}

void PirateSlotsScene::showSelectFrame(const eng::Vec2& point) {
    looping(getAnimLayer(), theme().framePattern("item_select"), 11, 1.0f / 22, point, 5);
}

void PirateSlotsScene::markFreeSpinCell(size_t reel, int row) {
    playScatterAnimation(row, static_cast<int>(reel), true);
    showScatterSelected(row, static_cast<int>(reel), true);
    // The animated scatter stands in for the cell, which would otherwise show behind it.
    hideCell(reel, row);
}

void PirateSlotsScene::showScatterMark(const eng::Vec2& point) {
    // The flip back marks the scatters that won the free spins, each in its reel's region.
    const Board& shown = board();
    for (int reel = 0; reel < shown.reelCount(); ++reel) {
        for (int row = 0; row < shown.rows(reel); ++row) {
            // Finds the cell by exact comparison, so the point must be a value cellPosition
            // returned, unaltered; a rounded one matches no cell and marks nothing.
            if (cellPosition(static_cast<size_t>(reel), row) != point) continue;
            playScatterAnimation(row, reel, false);
            showScatterSelected(row, reel, false);
            return;
        }
    }
}

// --- the reels land

void PirateSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const size_t n = static_cast<size_t>(landed);
    const ScatterTally tally = scattersUpTo(n);
    const std::vector<std::vector<int> >& scatters = firstRecord().scatterMatrix;
    // Reel and wheel numbers are the same on this board, so the landed wheel indexes rows and
    // scatters directly.
    for (int row = 0; row < board().rows(landed); ++row) {
        if (cellOf(scatters, n, static_cast<size_t>(row)) == 1) playScatterAnimation(row, landed, true);
    }
    if (tally.here) {
        // The sounds count from 0: the spin's first scatter asks for 0, the third for 2.
        SoundManager::getInstance()->playRollSpecial(tally.count - 1);
    } else {
        SoundManager::getInstance()->playRollStop();
    }
    bool all = true;
    for (SlotsColumn* reel : getColumns()) all = all && reel->isStoped();
    // The last reel to land starts no move.
    if (!all && isShort(n)) checkTransformer(landed);
    // Suspense needs a reel still rolling, no press of the stop button in this spin and at least
    // two scatters so far.
    const bool hold = !all && !m_stopPressed && tally.count >= 2;
    if (hold) lightReel(n + 1);
    finishLanding(n, hold ? kSuspenseSeconds : 0);
}

void PirateSlotsScene::lightReel(size_t reel) {
    // The caller passes the landed reel plus one, which may lie past the last reel.
    if (reel >= getColumns().size()) return;
    eng::Sprite* light = looping(getAnimLayer(), theme().framePattern("select_column_anim"), theme().columnHighlightFrames,
                                 0.05f, getWheelLayer()->convertToWorldSpace(getColumns()[reel]->getPosition()));
    // One picture serves both lengths: squeezed to 0.7 for a short reel, stretched to 1.2 for a
    // long one.
    light->setScaleY(isShort(reel) ? 0.7f : 1.2f);
    // The light goes out after the same time that finishLanding is given as the hold.
    light->runAction(eng::Sequence::create(eng::DelayTime::create(kSuspenseSeconds), eng::RemoveSelf::create()));
}

void PirateSlotsScene::onStop() {
    // Set before the template acts, so a landing it brings about already sees the press and starts
    // no suspense.
    m_stopPressed = true;
    ClassicMachineScene::onStop();
}

void PirateSlotsScene::hurryWheels(float) {
    // The step asked for is dropped and 0 passed on, so the reels are not stopped one after
    // another.
    ClassicMachineScene::hurryWheels(0);
}

// --- the wild move

void PirateSlotsScene::checkTransformer(int reel) {
    // Logged at each check, before it is known whether a move starts.
    eng::log("Wild Move!");
    const std::vector<std::vector<int> >& wilds = firstRecord().wildMatrix;
    // A short column reads 0 where it ends: no move.
    for (int row = 0; row < PirateTheme::kShortRows; ++row) {
        if (cellOf(wilds, static_cast<size_t>(reel), static_cast<size_t>(row)) == 0) return;
    }
    showTransformer(reel);
}

// Starts one halo for each row of the long reel, then schedules the sounds and the end of the move
// on the scene itself. The sounds fall at 0, 0.42 and 0.82 s, as the halos burn, take off and
// arrive.
void PirateSlotsScene::showTransformer(int reel) {
    const size_t from = static_cast<size_t>(reel);
    const size_t to = from + PirateTheme::kShortReels;
    // Start row for each target row: rows 0, 1 and 2 send two halos each and row 3 sends one. The
    // table needs an entry for every long row.
    const int startRows[] = {0, 0, 1, 1, 2, 2, 3};
    const std::string pattern = theme().framePattern("item_wild_halo_anim");
    for (int i = 0; i < PirateTheme::kLongRows; ++i) {
        eng::Sprite* halo = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
        halo->setPosition(cellPosition(from, startRows[i]));
        m_wildMoveLayer->addChild(halo);
        halo->runAction(eng::Sequence::create({frames(pattern, kHaloFrames, 0.03f),
                                               eng::MoveTo::create(kHaloFlight, cellPosition(to, i)),
                                               frames(pattern, kHaloFrames, 0.1f)}));
    }
    ++m_moves;
    // The number returned identifies this hold and travels with the callback, so that
    // onTransformerEnd releases the hold of its own move when several overlap.
    const unsigned hold = holdSpinEnd();
    playSound("sound/pirate_burn");
    runAction(after(kHaloBurn, [this] { playSound("sound/pirate_fly"); }));
    runAction(after(kHaloBurn + kHaloFlight, [this] { playSound("sound/pirate_burn"); }));
    runAction(after(kMoveSeconds, [this, reel, hold] { onTransformerEnd(reel, hold); }));
}

void PirateSlotsScene::playSound(const std::string& name) {
    SoundManager::getInstance()->playSound(getResPath(name).c_str(), false);
}

// Ends one move: the target reel is stopped if it still rolls, then set to its column of the
// second record. Only that reel changes, as the rest of the board keeps what it landed on.
void PirateSlotsScene::onTransformerEnd(int reel, unsigned hold) {
    eng::log("Transform end");
    const std::vector<SpinData>& records = spinState().records;
    const size_t target = static_cast<size_t>(reel) + PirateTheme::kShortReels;
    ENG_ASSERT(records.size() <= 2, "理论来讲spinData只有2项");
    if (target < getColumns().size()) {
        SlotsColumn* column = getColumns()[target];
        // Must come before the reset, so that the new cells are put on a reel told to stop.
        if (column->isRolling()) stopWheel(target, 0);
        if (records.size() >= 2) {
            column->reset(columnOf(records[1].matrix, target), true);
        } else {
            eng::log("pirate: a wild move without a record after it; reel %d keeps the first record",
                     static_cast<int>(target));
        }
    }
    --m_moves;
    // Last, after the reel is set and the count lowered, because the spin may end from here on. It
    // is outside the checks above so that a missing record or reel cannot leave the spin held.
    releaseSpinEnd(hold);
}

// --- the win

void PirateSlotsScene::showChoose() {
    // The win is read from the last record, which after a wild move is the board with the changed
    // reel.
    const SpinData& last = lastRecord();
    // Comes before the early return, so the former win's cells are ended even when this record has
    // no combination.
    endChosenCells();
    if (last.combinations.empty()) return;
    getAnimLayer()->removeAllChildren();
    const SlotsTheme& t = theme();
    const Board& shown = board();
    for (size_t reel = 0; reel < last.choose.size() && reel < static_cast<size_t>(shown.reelCount()); ++reel) {
        // An entry past the reel's rows is left out.
        for (int row = 0; row < shown.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(last.choose, reel, static_cast<size_t>(row)) <= 0) continue;
            // What is drawn below replaces the cell: an animation, a figure, or a still picture
            // with a select frame.
            hideCell(reel, row);
            const int id = cellOf(last.matrix, reel, static_cast<size_t>(row));
            const eng::Vec2 at = cellPosition(reel, row);
            bool animated = false;
            for (const AnimatedSymbol& symbol : t.animatedSymbols) {
                if (symbol.id != id) continue;
                looping(getAnimLayer(), t.framePattern(symbol.stem), symbol.frames, symbol.frameTime, at + symbol.offset);
                animated = true;
            }
            if (animated) continue;
            // A figure stands on the long reels only; elsewhere its cells show as any other.
            if (figureOf(id) && !isShort(reel)) {
                showFigure(reel, row, id);
                continue;
            }
            const auto symbol = getItemMap().find(id);
            // An id without a picture gets an empty sprite, so the select frame is still shown on
            // the cell.
            eng::Sprite* picture = symbol != getItemMap().end()
                                       ? eng::Sprite::createWithSpriteFrameName(symbol->second.imgName)
                                       : eng::Sprite::create();
            picture->setPosition(at);
            getAnimLayer()->addChild(picture);
            showSelectFrame(at);
        }
    }
}

// Called once for each chosen cell of a figure but draws it only once, normally from its middle
// cell. The id must belong to a figure, since the result of figureOf is used unchecked. With seven
// rows, a top in row 5 leaves the drawing to the middle in row 6; a top in row 6 draws it around
// row 7, outside the window.
void PirateSlotsScene::showFigure(size_t reel, int row, int id) {
    const Figure& figure = *figureOf(id);
    int middle = row;
    if (id == figure.top) {
        // Drawn by its top cell only when its middle lies below the window.
        if (row != PirateTheme::kLongRows - 1) return;
        middle = row + 1;
    } else if (id == figure.bottom) {
        // A bottom cell draws only in row 0, where the middle would be row -1; lower down the
        // middle cell is in view and does it.
        if (row != 0) return;
        middle = row - 1;
    }
    // A middle row outside the window lies a row beyond its edge, where the region cuts the figure.
    eng::Vec2 at;
    if (middle < 0) {
        // One row of 75 above row 0, so only the figure's lowest part reaches into the window.
        at = cellPosition(reel, 0) + eng::Vec2(0, kRow);
    } else if (middle >= PirateTheme::kLongRows) {
        at = cellPosition(reel, PirateTheme::kLongRows - 1) - eng::Vec2(0, kRow);
    } else {
        at = cellPosition(reel, middle);
    }
    // Each figure gets its own window inside the animation layer, so it is cut at the reel's edge
    // and goes away when that layer is cleared.
    eng::ClipNode* window = eng::ClipNode::createWithRect(kLongRegion);
    getAnimLayer()->addChild(window);
    looping(window, theme().framePattern(figure.stem), figure.frames, figure.frameTime, at);
}

// --- free spins

void PirateSlotsScene::showWinMoreFreeSpin() {
    // Looping scatters and marks have no end of their own, so they are removed before the template
    // shows the new free spins.
    removeAllAnimation(false);
    ClassicMachineScene::showWinMoreFreeSpin();
}

void PirateSlotsScene::showNormal() {
    // Clears the marks that showScatterMark left looping before the template returns to normal
    // play.
    removeAllAnimation(false);
    ClassicMachineScene::showNormal();
}
