// The template machine's free spins: the award banners, the card flip of the board into free spins
// and the summary and flip back out of them. The flips turn over snapshots: plain pictures of a
// board (cell grid, cells and symbols) drawn in the reels' places, so the reels themselves can
// change their art unseen while the node stands edge-on.
#include <algorithm>
#include <string>
#include <utility>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "scene/actions/OrbitCamera.h"
#include "text/TextLabel.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace machine_scene;

namespace {

// White leaves a picture's own colours as they are; the grey multiplies them by 127/255, about
// half, which is how the same snapshot serves as the lit and as the dimmed board.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(127, 127, 127);
const char* const kBannerFont = "fonts/Bebas Neue.ttf";
constexpr float kBannerFontSize = 50;
// The summary stays this long.
constexpr float kSummarySeconds = 4.0f;
// The tag of the board frame's blinking in the free-spin look.
constexpr int kFrameBlinkTag = 20561;

// A 960x640 layer centred in a window-sized parent: its own coordinates are the board's.
eng::Layer* centredBoard() {
    // The anchor is switched on and set to the middle, so that the position (480, 320), half of
    // 960x640, names the layer's centre and a scale or turn happens about that point.
    eng::Layer* layer = boardLayer();
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->setPosition(eng::Vec2(480, 320));
    return layer;
}

// Hands the node back, so that a caller can place it, start its fade and add it to a parent in one
// expression.
eng::Node* fadingIn(eng::Node* node, const eng::Vec2& at) {
    node->setPosition(at);
    node->runAction(eng::FadeIn::create(1.0f));
    return node;
}

// Uses the same "$ " in front as the counting label of showNormal, so the still total that turns
// with the board in flip2Normal reads like the label it replaces.
std::string summaryText(std::int64_t total) {
    return "$ " + Util::formatNumber(total);
}

}  // namespace

// --- shared pieces

eng::Layer* ClassicMachineScene::newFlipLayer(int z) {
    // One flip layer stands at a time: the old one goes out with its snapshot, frame, banner and
    // buttons, and any pointer a caller still holds to those is dead from here on. A layer already
    // taken out by its parent has no parent and is simply replaced.
    if (m_flipLayer && m_flipLayer->getParent()) m_flipLayer->removeFromParent();
    m_flipLayer = eng::Layer::create();
    m_flipLayer->ignoreAnchorPointForPosition(false);
    m_flipLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_flipLayer->setPosition(eng::Vec2(480, 320));
    addFlipLayer(m_flipLayer.get(), z);
    return m_flipLayer.get();
}

// The flip layer is a sibling of m_wheelLayer, not its child, so the flips can hide the reels
// while their snapshot stays in view.
void ClassicMachineScene::addFlipLayer(eng::Layer* flip, int z) {
    m_slotsLayer->addChild(flip, z);
}

// Picks the sprite frame for the number of spins won, or an empty string when none is to show,
// which callers test before making a sprite. With counts {5, 10} and 7 spins won, the result is
// empty if otherCountsUnnumbered is set; otherwise the count falls back to the first entry and the
// name ends in "_5". An empty list accepts whatever count was won.
std::string ClassicMachineScene::freeSpinNumberFrame() const {
    const SlotsTheme::FreeSpin& free = theme().freeSpin;
    if (!free.countedNumber) return theme().frame(free.number);
    int count = lastRecord().winFreeCount;
    if (!free.numberCounts.empty() &&
        std::find(free.numberCounts.begin(), free.numberCounts.end(), count) == free.numberCounts.end()) {
        if (free.otherCountsUnnumbered) return std::string();
        count = free.numberCounts.front();
    }
    return theme().frame(free.number + "_" + std::to_string(count));
}

// The look depends on m_freeLook, not on the spin status, so a caller gets the frame of the side
// last turned up. A theme without a free-spin frame uses the normal file on both sides.
eng::Sprite* ClassicMachineScene::boardFrame() {
    const std::string& free = theme().freeSpin.frame;
    eng::Sprite* frame =
        eng::Sprite::create(getResPath(m_freeLook && !free.empty() ? free : theme().frameFile));
    frame->setPosition(theme().framePosition);
    return frame;
}

void ClassicMachineScene::addFlipFrame() {
    eng::Sprite* frame = boardFrame();
    // The frame's place is given in m_wheelLayer's coordinates while the flip layer lies outside
    // that layer, so the point is converted first.
    frame->setPosition(m_wheelLayer->convertToWorldSpace(theme().framePosition));
    // The snapshot lies at z 0: -1 puts the frame beneath it and 3 above it. The summary in
    // flip2Normal picks its own z, 5 or 0, against this 3.
    m_flipLayer->addChild(frame, theme().frameUnderBoard ? -1 : 3);
    m_flipFrame = frame;
}

// The flip layer itself runs the sequence, so the half and end steps may empty it but must not
// remove or replace it: that would cut the flip short before its end step.
void ClassicMachineScene::runFlip(void (ClassicMachineScene::*half)(), void (ClassicMachineScene::*end)()) {
    m_flipLayer->runAction(flipMotion(eng::CallFunc::create(this, half), eng::CallFunc::create(this, end)));
}

// Whatever the motion, half is called at the moment the node cannot be seen and end after it is
// back at full scale; the steps passed in rely on that and hold no timing of their own.
eng::FiniteTimeAction* ClassicMachineScene::flipMotion(eng::FiniteTimeAction* half, eng::FiniteTimeAction* end) {
    if (theme().freeSpin.motion == SlotsTheme::FreeSpin::Motion::Morph) {
        // Shrunk to nothing the node can change its picture unseen: 3.25 s in all.
        return eng::Sequence::create({eng::ScaleTo::create(1.5f, 0.0f), half, eng::ScaleTo::create(1.5f, 1.0f),
                                      eng::ScaleTo::create(0.1f, 1.05f), eng::ScaleTo::create(0.1f, 0.95f),
                                      eng::ScaleTo::create(0.05f, 1.0f), end});
    }
    // A quarter turn to edge-on, the half step, and a quarter turn on to the back, between a shrink
    // and a grow: 2 s in all. Turned three quarters instead, the node stands edge-on again with its
    // front towards the player, and the last quarter brings that front round.
    const bool front = theme().freeSpin.frontTurn;
    // The second turn adds 90 degrees to this start: 90 + 90 = 180 leaves the player looking at
    // the back, 270 + 90 = 360 at the front. The snapshots ask seenFromFront to know which of the
    // two they are drawn for.
    const float first = front ? 270.0f : 90.0f;
    return eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.5f), eng::OrbitCamera::create(0.5f, 1, 0, 0, first, 0, 0),
                                  half, eng::OrbitCamera::create(0.5f, 1, 0, first, 90, 0, 0),
                                  eng::ScaleTo::create(0.5f, 1.0f), end});
}

void ClassicMachineScene::blinkFrame(bool on) {
    const SlotsTheme::FreeSpin& free = theme().freeSpin;
    if (free.frameBlink.empty() || !m_frame) return;
    // Stopping the old blinking first lets this be called twice in a row, as on a new award,
    // without two animations running on one frame.
    m_frame->stopActionByTag(kFrameBlinkTag);
    if (!on) {
        // The animation leaves whichever picture it had reached, so the normal frame's file is
        // loaded again into the same sprite.
        static_cast<void>(m_frame->initWithFile(getResPath(theme().frameFile)));
        return;
    }
    eng::Animation* files = eng::Animation::create();
    for (const std::string& file : free.frameBlink) files->addSpriteFrameWithFileName(getResPath(file));
    files->setDelayPerUnit(free.frameBlinkSeconds);
    eng::Action* blink = forever(eng::Animate::create(files));
    blink->setTag(kFrameBlinkTag);
    m_frame->runAction(blink);
}

void ClassicMachineScene::setCellBackgrounds(const std::string& frame) {
    // Two boards each keep their own.
    if (theme().hasFreeBoard()) return;
    // The cells' backing exists twice, as sprites behind the reels and inside the reels
    // themselves, and both have to change for the board to look of one piece.
    for (eng::Sprite* bg : m_itemBgs) bg->setSpriteFrame(frame);
    for (SlotsColumn* reel : m_columns) reel->setBackground(frame);
}

// Swaps just the symbols that have a free-spin picture. On the way back a symbol without a normal
// picture keeps the entry it has. m_itemMap is also what snapShot draws from, so this decides the
// look of the next snapshot as well as that of the reels on show.
void ClassicMachineScene::setFreeSpinPictures(bool freeSpin) {
    for (const auto& entry : theme().freeSpinSymbols) {
        const auto normal = theme().symbols.find(entry.first);
        if (freeSpin) {
            m_itemMap[entry.first] = entry.second;
        } else if (normal != theme().symbols.end()) {
            m_itemMap[entry.first] = normal->second;
        }
    }
    for (SlotsColumn* reel : m_columns) reel->setItemMap(m_itemMap);
}

// Cross-fades two pairs over one second: the frames, if the theme has a free-spin frame, and the
// backgrounds. The return between them guards m_bgFree, which initWithData creates only with
// fadeBackground set.
void ClassicMachineScene::fadeFreeBackground(bool in) {
    if (m_frameFree) {
        // FadeIn and FadeOut are different types, and the cast gives both branches of the choice a
        // common one.
        m_frameFree->runAction(in ? static_cast<eng::FiniteTimeAction*>(eng::FadeIn::create(1.0f))
                                  : eng::FadeOut::create(1.0f));
        m_frame->runAction(in ? static_cast<eng::FiniteTimeAction*>(eng::FadeOut::create(1.0f))
                              : eng::FadeIn::create(1.0f));
    }
    if (!theme().freeSpin.fadeBackground) return;
    m_bgFree->runAction(in ? static_cast<eng::FiniteTimeAction*>(eng::FadeIn::create(1.0f))
                           : eng::FadeOut::create(1.0f));
    m_bg->runAction(in ? static_cast<eng::FiniteTimeAction*>(eng::FadeOut::create(1.0f))
                       : eng::FadeIn::create(1.0f));
}

void ClassicMachineScene::turnOver(bool intoFreeSpins) {
    // The map first: the side turned up is drawn with the pictures of the mode it shows.
    setFreeSpinPictures(intoFreeSpins);
    // boardFrame reads this flag, so it has to change before addFlipFrame below makes the far
    // side's frame.
    m_freeLook = intoFreeSpins;
    // The reel set of the mode turned into, before the far side is drawn on its cells.
    modChange(intoFreeSpins);
    // The near side goes entirely, with its frame and, on the way out, the summary; nothing but
    // the far side is in the layer for the second half.
    m_flipLayer->removeAllChildren();
    m_flipLayer->addChild(intoFreeSpins ? createShowFreeSpinSnapShot(kWhite)
                                        : createShowNormalSnapShot(kWhite));
    addFlipFrame();
    // The morph's far side shows the frame the other way round.
    if (theme().freeSpin.motion == SlotsTheme::FreeSpin::Motion::Morph || theme().freeSpin.farFrameMirrored)
        m_flipFrame->setScaleX(-1);
    // The fade runs beside the second half of the flip: 0.5 + 0.5 = 1 s for the turn, just the
    // length of the fade, and 1.75 s for the morph.
    fadeFreeBackground(intoFreeSpins);
}

// Shared by the waiting summary and by the near side of the flip back, which keeps the picture,
// the coin backing and the total in the same places when one takes over from the other. The total
// goes in last, over its backing.
eng::Layer* ClassicMachineScene::summaryBoard(eng::Layer* summary, eng::Node* total) {
    const SlotsTheme& t = theme();
    eng::Sprite* won = eng::Sprite::create("ui/credits_won.png");
    won->setPosition(t.freeSpin.creditsWon);
    summary->addChild(won);
    eng::Sprite* coinBg = eng::Sprite::createWithSpriteFrameName("big_win_coin_bg.png");
    coinBg->setPosition(t.freeSpin.totalWin);
    summary->addChild(coinBg);
    total->setPosition(t.freeSpin.totalWin);
    summary->addChild(total);
    return summary;
}

// Lays a still board in a new flip layer and returns the layer on top of it for the caller's
// banner. The snapshot must come already grey; greyAtOnce concerns the frame alone, which else
// darkens over one second.
eng::Layer* ClassicMachineScene::dimmedBoard(int z, eng::Node* snapshot, bool greyAtOnce) {
    eng::Layer* flip = newFlipLayer(z);
    flip->addChild(snapshot);
    eng::Layer* board = centredBoard();
    eng::Sprite* frame = boardFrame();
    if (greyAtOnce) {
        frame->setColor(kGrey);
    } else {
        frame->runAction(eng::TintTo::create(1.0f, kGrey));
    }
    // Under the board, the frame needs a layer of its own at z -1, below the snapshot. Otherwise
    // it goes into the banner's layer: -1 there puts it below the banner's pictures but still over
    // the snapshot, since that whole layer is drawn after it.
    if (theme().frameUnderBoard) {
        eng::Layer* under = centredBoard();
        under->addChild(frame);
        flip->addChild(under, -1);
    } else {
        board->addChild(frame, -1);
    }
    flip->addChild(board);
    m_flipFrame = frame;
    return board;
}

// The result can point into m_spinState, so it must not be kept beyond the next answer, which
// replaces both lists.
const SpinData& ClassicMachineScene::lastHistoryRecord() const {
    // An answer that ends free spins without its history leaves the last free spin on the board.
    return m_spinState.history.empty() ? lastRecord() : m_spinState.history.back();
}

bool ClassicMachineScene::keepsBoardBeforeFreeSpins() const {
    // The last free spin is on the other board: without a history record the normal board can show,
    // it comes back as it was.
    return theme().hasFreeBoard() && (m_spinState.history.empty() || !theme().board.fits(lastHistoryRecord().matrix));
}

// The far side of the flip back is drawn from this grid, and flip2NormalEnd asks
// keepsBoardBeforeFreeSpins again for the reels, so the picture and the reels beneath it agree.
const std::vector<std::vector<int> >& ClassicMachineScene::returnGrid() const {
    return keepsBoardBeforeFreeSpins() ? m_boardBeforeFreeSpins : lastHistoryRecord().matrix;
}

// The looping pictures go into m_animLayer and run until that layer is next emptied. With
// scatterAnimFrames at 0 only the select frame marks the cell.
void ClassicMachineScene::showScatterMark(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    if (t.scatterAnimFrames > 0)
        looping(m_animLayer.get(), t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 0.1f, point);
    showSelectFrame(point);
}

// Builds one picture of a board: first the backdrop, then for each shown cell its background and
// symbol. It reads board(), m_itemMap and the wheels' positions as they stand, so the mode must
// have been switched before a far side is drawn. The result does not follow later changes of the
// reels.
eng::Node* ClassicMachineScene::snapShot(const SnapShot& shot) {
    const SlotsTheme& t = theme();
    // The stem is turned into a full frame name once and used for the backdrop and for the cells
    // alike.
    const std::string cellFrame = t.frame(shot.cellStem);
    eng::Layer* node = eng::Layer::create();
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setPosition(eng::Vec2(480, 320));
    eng::Layer* content = eng::Layer::create();
    node->addChild(content);

    eng::ColorLayer* grid = eng::ColorLayer::create();
    grid->setContentSize(eng::Size(960, 640));
    grid->ignoreAnchorPointForPosition(false);
    grid->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = content->getContentSize();
    grid->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    content->addChild(grid);
    for (const BackdropCell& cell : snapShotBackdrop()) {
        eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(cellFrame, cell.size);
        bg->setPosition(cell.at);
        bg->setColor(shot.colour);
        grid->addChild(bg);
    }

    const Board& shown = board();
    const size_t n = static_cast<size_t>(shown.reelCount());
    auto drawCell = [&](size_t column, int row) {
        const int id = cellOf(*shot.board, column, static_cast<size_t>(row));
        // A cell no wheel shows is not drawn.
        if (!shown.shows(static_cast<int>(column), row)) return;
        // Position and picture are turned separately: reversed moves a cell across the board, so x
        // = 240 on the 960-wide grid becomes 720, while mirrored flips each sprite about its own
        // middle. A side seen from the back needs its sprites mirrored to read the right way
        // round.
        eng::Vec2 p = cellPosition(column, row);
        // The picture seen from the back is drawn turned about the board's middle, so that the turn
        // brings each cell back to its own place.
        if (shot.reversed) p.x = grid->getContentSize().width - p.x;
        const eng::Size cell = shown.cellSize(static_cast<int>(column), row);
        const auto symbol = m_itemMap.find(id);
        std::string picture = symbol != m_itemMap.end() ? symbol->second.imgName : "";
        const size_t r = static_cast<size_t>(row);
        // A theme may name another symbol than the scatter for the special flip pictures. By ends,
        // with three rows and two stems, row 0 gets the first stem, row 2 the last, and row 1
        // keeps its ordinary picture. By row, rows 0 and 1 get the stems and row 2 keeps its
        // ordinary picture, as does a row whose stem is empty.
        const int flipped = t.freeSpin.flipStemSymbol != 0 ? t.freeSpin.flipStemSymbol : t.scatter;
        const std::vector<std::string>& stems = t.freeSpin.scatterFlipStems;
        if (flipped != 0 && id == flipped && t.freeSpin.scatterFlipByEnds && !stems.empty()) {
            if (row == 0) {
                picture = t.frame(stems.front());
            } else if (row == shown.rows(static_cast<int>(column)) - 1) {
                picture = t.frame(stems.back());
            }
        } else if (flipped != 0 && id == flipped && r < stems.size() && !stems[r].empty()) {
            picture = t.frame(stems[r]);
        }
        eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(cellFrame, cell);
        // A symbol without a picture gets an empty sprite, so the steps below need no case of
        // their own for it.
        eng::Sprite* item =
            picture.empty() ? eng::Sprite::create() : eng::Sprite::createWithSpriteFrameName(picture, cell);
        for (eng::Sprite* s : {bg, item}) {
            s->setPosition(p);
            s->setColor(shot.colour);
            if (shot.mirrored) s->setScaleX(-1);
        }
        content->addChild(bg);
        const int priority = symbol != m_itemMap.end() ? symbol->second.priority : 0;
        // The z-order lifts symbols of higher priority over the others across the whole board, not
        // just within a reel; zBoost raises all of them over the backgrounds, which stay at 0.
        content->addChild(item, priority + shot.zBoost);
    };
    auto priorityOf = [&](size_t column, int row) {
        const auto symbol = m_itemMap.find(cellOf(*shot.board, column, static_cast<size_t>(row)));
        return symbol != m_itemMap.end() ? symbol->second.priority : 0;
    };
    // Cells of higher priority last, so their overhang lies over their neighbours.
    for (int pass = 0; pass < (shot.priorityLast ? 2 : 1); ++pass) {
        for (size_t column = 0; column < n; ++column) {
            for (int row = 0; row < shown.rows(static_cast<int>(column)); ++row) {
                // Each cell is drawn in exactly one pass. A priority of 2 gives true against false
                // in pass 0 and is skipped, then true against true in pass 1 and is drawn; a
                // priority of 0 goes the other way about.
                if (shot.priorityLast && (priorityOf(column, row) > 0) != (pass == 1)) continue;
                drawCell(column, row);
            }
        }
    }
    return node;
}

// Gives the place and size of each cell of the backdrop. A theme's own grid starts at
// backdropOrigin, so column 2, row 1 lies two steps across and one step up or down from it, with
// the size of cell (0, 0). Otherwise the sprites behind the reels on show are copied, which makes
// the result depend on the last modChange.
std::vector<ClassicMachineScene::BackdropCell> ClassicMachineScene::snapShotBackdrop() const {
    const SlotsTheme::FreeSpin& look = theme().freeSpin;
    std::vector<BackdropCell> cells;
    if (look.backdropColumns > 0) {
        const eng::Size size = board().cellSize(0, 0);
        for (int c = 0; c < look.backdropColumns; ++c) {
            for (int r = 0; r < look.backdropRows; ++r) {
                cells.push_back({look.backdropOrigin + eng::Vec2(look.backdropStep.x * static_cast<float>(c),
                                                                 look.backdropStep.y * static_cast<float>(r)),
                                 size});
            }
        }
        return cells;
    }
    cells.reserve(m_itemBgs.size());
    for (const eng::Sprite* cell : m_itemBgs) cells.push_back({cell->getPosition(), cell->getContentSize()});
    return cells;
}

// --- the snapshots

eng::Node* ClassicMachineScene::createEnterFreeSpinSnapShot(const eng::Color3B& colour) {
    // The near side of the flip into free spins: the board that won them, on normal cells, drawn
    // neither mirrored nor reversed since it faces the player.
    return snapShot({&lastRecord().matrix, "item_bg", colour, false, false, 0, false});
}

// The near side of the way out, and the board under the banner for more spins: the last record on
// free-spin cells.
eng::Node* ClassicMachineScene::createEnterNormalSnapShot(const eng::Color3B& colour) {
    return snapShot({&lastRecord().matrix, theme().freeSpin.cellBackground, colour, false, false, 0, false});
}

// Seen from the back, the sprites are mirrored and the columns reversed too, so after the turn
// every column stands where its reel will.
eng::Node* ClassicMachineScene::createShowNormalSnapShot(const eng::Color3B& colour) {
    const bool back = !theme().freeSpin.seenFromFront();
    return snapShot({&returnGrid(), "item_bg", colour, back, back, 0, false});
}

// Fills the far side with random symbols and keeps them in m_randomColumns, since flip2FreeSpinEnd
// must put the same ones on the reels or the board would jump when the snapshot goes.
eng::Node* ClassicMachineScene::createShowFreeSpinSnapShot(const eng::Color3B& colour) {
    const SlotsTheme& t = theme();
    // At least one kind, since the remainder below cannot be taken by 0.
    const unsigned kinds = static_cast<unsigned>(t.freeSpin.randomSymbols > 0 ? t.freeSpin.randomSymbols : 1);
    m_randomColumns.clear();
    for (int reel = 0; reel < board().reelCount(); ++reel) {
        std::vector<int> column(static_cast<size_t>(board().rows(reel)), 0);
        for (size_t row = 0; row < column.size(); ++row) {
            const int held = heldOnFreeSpinEntry(static_cast<size_t>(reel), static_cast<int>(row));
            // A held symbol stays; the rest are drawn from 1 to kinds. With 8 kinds a random
            // number of 23 gives 23 % 8 = 7, plus 1, symbol 8; 0 does not come up.
            column[row] = held > 0 ? held : static_cast<int>(Util::randNum() % kinds) + 1;
        }
        m_randomColumns.push_back(column);
    }
    // A board of its own has rows reel by reel: its far side keeps each column on its reel's rows,
    // drawn at the place the turn brings to that reel.
    const bool back = !t.freeSpin.seenFromFront();
    return snapShot({&m_randomColumns, t.freeSpin.cellBackground, colour, back, back && t.hasFreeBoard(), 1, true});
}

// --- into free spins

void ClassicMachineScene::showWinFreeSpin() {
    // The after-spin chain has ended here without its last step: play goes on when the player
    // touches the start button, so the spin button stays locked meanwhile.
    const SlotsTheme& t = theme();
    lockSpin();
    if (!t.freeSpin.enterSound.empty()) sound()->playSound(getResPath(t.freeSpin.enterSound).c_str(), false);
    m_animLayer->removeAllChildren();
    setCellBackgrounds(t.frame(t.freeSpin.cellBackground));
    // The reels are hidden because the dimmed snapshot now stands in their place; flip2FreeSpinEnd
    // shows them again.
    m_wheelLayer->setVisible(false);

    dimmedBoard(5, createEnterFreeSpinSnapShot(kGrey), false);
    eng::Layer* banner = centredBoard();
    ZQButton* start = ZQButton::create("ui/touch_to_start.png", false);
    // The flip starts on the press itself, not on the release.
    start->addTargetWithActionForControlEvents(this, &ClassicMachineScene::touchDownStartAction,
                                               eng::ControlEvent::TouchDown);
    banner->addChild(fadingIn(start, t.freeSpin.touchToStart));
    eng::Sprite* light = eng::Sprite::create("ui/touch_to_start_light.png");
    banner->addChild(fadingIn(light, t.freeSpin.touchToStart));
    // The blink switches visibility while the fade works on opacity, so the two run on one sprite
    // together.
    light->runAction(forever(eng::Blink::create(0.5f, 1)));
    banner->addChild(fadingIn(eng::Sprite::createWithSpriteFrameName(t.frame(t.freeSpin.awarded)),
                              t.freeSpin.awardedPosition));
    const std::string number = freeSpinNumberFrame();
    if (!number.empty())
        banner->addChild(fadingIn(eng::Sprite::createWithSpriteFrameName(number), t.freeSpin.numberPosition));
    m_flipLayer->addChild(banner);  // over the dimmed board, in the flip layer it was laid in
    blinkFrame(true);
}

void ClassicMachineScene::touchDownStartAction(eng::Ref*) {
    flip2FreeSpin();
}

void ClassicMachineScene::flip2FreeSpin() {
    // Kept before the first free spin's answer replaces the records; returnGrid falls back on it
    // when the free spins end without a board the normal reels can show.
    m_boardBeforeFreeSpins = lastRecord().matrix;
    sound()->stopMusic();
    sound()->playSound("sound/speed_up", false);
    m_wheelLayer->setVisible(false);
    // The new layer throws out the banner and its start button, and the lit snapshot takes the
    // place of the dimmed one at the same spot.
    newFlipLayer(0)->addChild(createEnterFreeSpinSnapShot(kWhite));
    addFlipFrame();
    runFlip(&ClassicMachineScene::flip2FreeSpinHalf, &ClassicMachineScene::flip2FreeSpinEnd);
}

void ClassicMachineScene::flip2FreeSpinHalf() {
    turnOver(true);
}

void ClassicMachineScene::flip2FreeSpinEnd() {
    m_flipLayer->removeAllChildren();
    m_wheelLayer->setVisible(true);
    // Seen from its back the snapshot showed its columns mirrored: reel i shows column n - 1 - i; seen
    // from its front, as they stand.
    // Without records no free board was drawn, and the wheels keep what they show.
    if (m_spinState.records.empty()) {
    } else if (!theme().freeSpin.drawsRandomBoard) {
        showGrid(lastRecord().matrix);
    } else if (theme().freeSpin.seenFromFront() || theme().hasFreeBoard()) {
        showGrid(m_randomColumns);
    } else {
        // Drawn unreversed on the back, column 0 was carried to the right by the turn. With
        // columns A, B, C the player saw C, B, A, so the reels get them in that order.
        std::vector<std::vector<int> > mirrored(m_randomColumns.rbegin(), m_randomColumns.rend());
        showGrid(mirrored);
    }
    // The status comes before the spin: startReels charges the bet unless it finds the free-spin
    // status here.
    m_spinState.status = StatusFreeSpin;
    setFreeSpinNumber(m_spinState.freeSpinsLeft);
    showFreeSpin();
    unlockFreeSpin(0);
    // The wait runs on the scene, and startReels stops all of the scene's actions, so it cannot
    // outlive a spin begun in another way.
    runAction(after(1.0f, [this] { spin(); }));
    sound()->playMusic(getResPath(theme().freeSpinMusic).c_str(), true);
}

// --- more free spins

void ClassicMachineScene::showWinMoreFreeSpin() {
    const SlotsTheme& t = theme();
    // More spins need no flip: the game is already in the free-spin look, so a dimmed board is
    // laid over the reels for a while and taken away again.
    m_animLayer->removeAllChildren();
    setFreeSpinNumber(m_spinState.freeSpinsLeft);
    m_spinState.status = StatusFreeSpin;
    if (!t.freeSpin.marksHideCells) {
        for (SlotsColumn* reel : m_columns) reel->showAllItem();
    }

    eng::Layer* banner = dimmedBoard(0, createEnterNormalSnapShot(kGrey), false);
    m_flipFrame->setPosition(m_flipFrame->getPosition() + t.freeSpin.moreFrameShift);
    banner->addChild(fadingIn(eng::Sprite::createWithSpriteFrameName(t.frame(t.freeSpin.moreAwarded)),
                              t.freeSpin.moreAwardedPosition));
    // A theme can have one fixed picture for the number here; without it, the frame comes from the
    // count as in the first award.
    const std::string number =
        t.freeSpin.moreNumber.empty() ? freeSpinNumberFrame() : t.frame(t.freeSpin.moreNumber);
    if (!number.empty())
        banner->addChild(fadingIn(eng::Sprite::createWithSpriteFrameName(number), t.freeSpin.moreNumberPosition));
    runAction(after(t.freeSpin.moreBannerSeconds, [this] {
        m_flipLayer->removeAllChildren();
        // The stored step is taken out before it is called, so it runs once even if the chain sets
        // a new one on its way.
        if (const StepChain::Next next = std::exchange(m_freeSpinsNext, nullptr)) next();
    }));
}

// --- out of free spins

void ClassicMachineScene::showNormal() {
    // The first half of the way out: the summary stands over the last free spin's board, then
    // flip2Normal turns both over.
    eng::log("showNormal");
    const SlotsTheme& t = theme();
    sound()->playSound("sound/summary", false);
    sound()->stopMusic();
    setCellBackgrounds(t.frame("item_bg"));
    m_wheelLayer->setVisible(false);
    m_animLayer->removeAllChildren();

    // Grey at once, since the summary replaces the lit reels in one step, with no second of
    // darkening as under the award banners.
    eng::Layer* summary = dimmedBoard(5, createEnterNormalSnapShot(kGrey), true);
    NumberLabel* total = NumberLabel::create(0, kBannerFont, kBannerFontSize, "$ ", "", NumberFormatOriginal);
    total->setNumber(lastRecord().totalWin, true, 2.0f);
    summaryBoard(summary, total);
    runAction(after(kSummarySeconds, [this] { flip2Normal(); }));
}

void ClassicMachineScene::flip2Normal() {
    sound()->playSound("sound/speed_down", false);
    m_wheelLayer->setVisible(false);
    eng::Layer* flip = newFlipLayer(0);
    // The lit near side and the still total share the flip layer, so they turn as one, and
    // turnOver clears both at the half.
    flip->addChild(createEnterNormalSnapShot(kWhite));
    flip->addChild(summaryBoard(centredBoard(), eng::TextLabel::create(summaryText(lastRecord().totalWin),
                                                                       kBannerFont, kBannerFontSize)),
                   theme().freeSpin.summaryOverFrame ? 5 : 0);
    addFlipFrame();
    runFlip(&ClassicMachineScene::flip2NormalHalf, &ClassicMachineScene::flip2NormalEnd);
    // The frame reset here belongs to the hidden wheel layer, so its change of picture is not seen
    // behind the flip.
    blinkFrame(false);
}

void ClassicMachineScene::flip2NormalHalf() {
    turnOver(false);
}

void ClassicMachineScene::flip2NormalEnd() {
    eng::log("%s2NormalEnd", theme().freeSpin.stepWord.c_str());
    m_flipLayer->removeAllChildren();
    m_wheelLayer->setVisible(true);
    const bool kept = keepsBoardBeforeFreeSpins();
    if (kept) {
        eng::log("%s: the free spins end on no history record of %s; the board before them shows",
                 theme().word.c_str(), theme().board.describe().c_str());
    }
    // Static, so the reference below stays valid. When the earlier board is kept, the empty record
    // has no matrix, so the reels are left alone with the symbols they had before the free spins.
    static const SpinData none;
    const SpinData& trigger = kept ? none : lastHistoryRecord();
    // Without records the wheels keep what they show; the normal board kept it all through.
    if (!trigger.matrix.empty()) showGrid(trigger.matrix);
    const Board& shown = board();
    // The theme's switch is part of the loop's condition: without marksOnReturn no cell is looked
    // at.
    for (size_t i = 0; theme().freeSpin.marksOnReturn && i < static_cast<size_t>(shown.reelCount()); ++i) {
        for (int row = 0; row < shown.rows(static_cast<int>(i)); ++row) {
            if (cellOf(trigger.scatterChoose, i, static_cast<size_t>(row)) != 1 ||
                !shown.shows(static_cast<int>(i), row))
                continue;
            showScatterMark(cellPosition(i, row));
            // The mark plays over the cell; the symbol below goes only if the theme wants the mark
            // to stand alone.
            if (theme().freeSpin.marksHideCells) hideCell(i, row);
        }
    }
    // Back to normal before the buttons and the account are brought up to date, since the next
    // spin reads this status to decide whether to charge.
    m_spinState.status = StatusNormal;
    showSpin();
    syncAccount();
    // Without a big total the player can spin at once. Otherwise the unlock is left to the
    // celebration's end, and if the layer cannot be made it happens here, or the button would stay
    // locked.
    if (m_totalWinTypes.empty()) {
        unlockSpin(0);
        return;
    }
    const float n = static_cast<float>(m_totalWinTypes.size());
    BigWinLayer* celebration = BigWinLayer::create();
    if (!celebration) {
        unlockSpin(0);
        return;
    }
    // The length grows by three seconds a stage: two entries give 3 * 2 + 2 = 8 s.
    celebration->showBigWin(m_totalWinTypes, 3 * n + 2, eng::CallFunc::create([this] { unlockSpin(0); }));
}
