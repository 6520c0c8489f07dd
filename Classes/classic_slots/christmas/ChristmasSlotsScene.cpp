/*
 * Runs a spin from the rolling reels to the jackpot award by inserting and replacing steps in the
 * template's chains. Each step is handed a continuation and has to pass it on, at once or through
 * a delayed action, or the spin stops there. An answer taken before the scene is built gives only
 * the pool; later ones also set the win that the jackpot step reads. Wheel stops follow landing
 * notices: each one marks the reel's scatters and specials and leads to the next wheels. Free
 * spins are entered and left behind a clipped black layer that the flip hooks build and clear.
 */
#include "classic_slots/christmas/ChristmasSlotsScene.h"

#include <cmath>
#include <string>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/WheelNotice.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "util/Singleton.h"

using namespace machine_scene;

namespace {

// The counts are multiplied by a frame time to decide when a sprite is removed, so they have to
// match the atlases: 50 scatter frames at 0.05 s stand for 2.5 s.
constexpr int kScatterFrames = 50;
constexpr int kSelectFrames = 21;
constexpr int kSpecialFrames = 24;
constexpr float kLandingFrameTime = 0.05f;
constexpr int kSantaFrames = 10;
// Nine loops of ten 0.1 s frames last 9 s, longer than the 5.7 s after which his layer is hidden,
// so he does not freeze while in view.
constexpr int kSantaLoops = 9;
constexpr int kGiftFrames = 27;
constexpr int kSpecialAwardFrames = 24;
constexpr int kDimOpacity = 127;
// The select frame of a marked cell loops once a second.
constexpr float kSelectFrameTime = 1.0f / kSelectFrames;
constexpr float kPi = 3.14159265358979f;

// Santa's places are whole halves of his size.
float half(int size) {
    // Integer division drops the odd pixel: a size of 205 gives 102.
    const int whole = size / 2;
    return static_cast<float>(whole);
}

// The fan's start angle by the number of gifts: 170 for one, ten more a gift up to five, else 0.
int startAngle(int gifts) {
    // The gifts lie 24 degrees apart, the first one step below the start: one gift flies at 170 -
    // 24 = 146 degrees, five start from 210 and spread from 186 down to 90.
    return gifts >= 1 && gifts <= 5 ? 160 + 10 * gifts : 0;
}

}  // namespace

ChristmasSlotsScene::ChristmasSlotsScene() {
    // The next line looks up the step named here, so the two inserts have to stay in this order.
    afterSpinChain().insertAfter("collection", "gift", [this](const StepChain::Next& next) { checkGift(next); });
    afterSpinChain().insertAfter("gift", "jackpot", [this](const StepChain::Next& next) { checkJackPot(next); });
    afterSpinChain().replace("five of a kind", [this](const StepChain::Next& next) { checkWinKind(next, false); });
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        // Outside free spins a rolling sound of its own plays under the music until the wheels stand.
        if (spinState().status != StatusFreeSpin) m_spinBgSoundId = sound()->playSpinBg();
        startReels(next);
    });
    // The rolling sound ends before the landing chain starts. A free spin starts no such sound, so
    // the id then is left from an earlier spin.
    afterSpinChain().replace("landing", [this](const StepChain::Next& next) {
        sound()->stopSound(m_spinBgSoundId);
        startChain(true, next);
    });
}

eng::Scene* ChristmasSlotsScene::scene(const SlotsSceneData& data, const GameInfo& info, double pool) {
    eng::Scene* scene = eng::Scene::create();
    ChristmasSlotsScene* layer = eng::create<ChristmasSlotsScene>(data, info, pool);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Reads back the whole coins that onDouble stored; handing them over keeps the history's answer
// from replacing them.
eng::Scene* ChristmasSlotsScene::sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info) {
    return scene(data, info, static_cast<double>(Singleton<DoubleDataCenter>::getInstance()->christmasPool));
}

bool ChristmasSlotsScene::init(const SlotsSceneData& data, const GameInfo& info, double pool) {
    // Set before the common init, because the history's answer can be taken while that runs and
    // onAnswerTaken tests this flag.
    m_poolHandedOver = true;
    m_handedPool = pool;
    return init(data, info);
}

bool ChristmasSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!initWithData(data, info)) return false;
    // Set only once the common build has succeeded: an answer taken during it counts as the
    // history's, and its jackpot win is not read.
    m_built = true;
    if (!putSanta() || !putJackpot()) return false;
    if (m_poolHandedOver) setShownPools({m_handedPool});
    loadJPPoolStart();
    return true;
}

void ChristmasSlotsScene::onAnswerTaken(const ChristmasAPI& answer) {
    if (!m_built) {
        // The history's pool, unless the scene was handed one.
        if (!m_poolHandedOver) setShownPools({answer.getPool()});
        return;
    }
    // The pool is only taken here; checkJackPot starts the labels counting, after the wheels have
    // landed and the gifts are over.
    takePools({answer.getPool()});
    m_jackpotWin = answer.getJackpotWin();
}

// Layers of equal order are drawn in the order they are added: the wipe covers the winning cells'
// animations but not the landing ones, and the pay table comes over them all.
void ChristmasSlotsScene::addOverlayLayers() {
    m_wipeLayer = eng::Layer::create();
    m_specialLayer = eng::Layer::create();
    addChild(getAnimLayer());
    addChild(m_wipeLayer.get());
    addChild(getStopAnimLayer());
    addChild(m_specialLayer.get());
    addChild(getPaytableLayer());
}

bool ChristmasSlotsScene::putSanta() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_dimLayer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kDimOpacity));
    m_santaLayer = eng::Layer::create();
    m_santa = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(theme().framePattern("santa_anim"), 0));
    if (!m_dimLayer || !m_santaLayer || !m_santa) return false;
    m_dimLayer->setVisible(false);
    // Both layers have order 6, so the dimming, added first, lies under Santa.
    addChild(m_dimLayer.get(), 6);
    m_santaLayer->setVisible(false);
    addChild(m_santaLayer.get(), 6);
    m_santaWidth = static_cast<int>(m_santa->getContentSize().width);
    m_santaHeight = static_cast<int>(m_santa->getContentSize().height);
    // He waits just outside the right edge: 300 wide on a screen of 960, his centre is at 1110 and
    // his left side at 960.
    m_santa->setPosition(eng::Vec2(win.width + half(m_santaWidth), half(m_santaHeight)));
    m_santaLayer->addChild(m_santa.get(), 1);
    return true;
}

void ChristmasSlotsScene::onExit() {
    PoolMachineScene::onExit();
    sound()->stopSound(m_spinBgSoundId);
}

void ChristmasSlotsScene::preLoadingResources() {
    PoolMachineScene::preLoadingResources();
    // putSanta takes Santa's first frame by name during init, so the atlas has to be loaded by
    // then; unloadResource releases it again.
    addFrames(getResPath(ChristmasTheme::kSantaAtlas));
}

void ChristmasSlotsScene::unloadResource() {
    PoolMachineScene::unloadResource();
    removeFrames(getResPath(ChristmasTheme::kSantaAtlas));
}

// --- the stops

void ChristmasSlotsScene::stopFirstWheels() {
    stopWheel(0, kFirstStopDelay);
    stopWheel(1, kFirstStopDelay);
}

// The order is 0 and 1, then 2, then 3 a second later, then 4, then 5 and 6 together. Wheels 0 and
// 1 both ask for wheel 2, and a hurried wheel may be down already, so a wheel that no longer
// rolls, or an index past the last one, is passed over.
void ChristmasSlotsScene::stopAfterLanding(size_t n, float /*delay*/) {
    const auto rolling = [this](size_t wheel) { return wheel < getColumns().size() && getColumns()[wheel]->isRolling(); };
    const auto stopIfRolling = [&](size_t wheel, float delay) {
        if (rolling(wheel)) stopWheel(wheel, delay);
    };
    switch (n) {
        case 0:
        case 1:
            stopIfRolling(2, 0);
            break;
        case 2:
            stopIfRolling(3, kMiddleStopDelay);
            break;
        case 3:
            stopIfRolling(4, 0);
            break;
        case 4:
            stopIfRolling(5, 0);
            stopIfRolling(6, 0);
            break;
        default:
            break;
    }
}

void ChristmasSlotsScene::hurryWheels(float /*step*/) {
    for (size_t i = 0; i < getColumns().size(); ++i) {
        if (getColumns()[i]->isRolling()) stopWheel(i, 0);
    }
}

// Removing a sprite also frees its tag; one left over would make landOnce skip that cell in the
// new spin.
void ChristmasSlotsScene::clearLandingForSpin() {
    getStopAnimLayer()->removeAllChildren();
    m_specialLayer->removeAllChildren();
}

eng::Sprite* ChristmasSlotsScene::landOnce(eng::Layer* layer, size_t reel, int row, const char* stem, int count) {
    const Board& board = theme().board;
    const int wheel = board.wheelOf(static_cast<int>(reel), row);
    if (wheel < 0) return nullptr;
    hideCell(reel, row);
    // The tag is the row within the wheel plus 100 for each wheel: on wheel 3 with first row 2,
    // row 3 gives 1 + 300 = 301.
    const int tag = row - board.wheel(wheel).firstRow + wheel * 100;
    // Wheels can share a reel, and every landing walks all rows of its reel, so the same cell may
    // be asked for again while its sprite still plays.
    if (layer->getChildByTag(tag)) return nullptr;
    const std::string pattern = theme().framePattern(stem);
    eng::Sprite* sprite = looping(layer, pattern, count, kLandingFrameTime, cellPosition(reel, row));
    sprite->setTag(tag);
    const int column = static_cast<int>(reel);
    // The loop has no end of its own, so this wait of count x 0.05 s ends it. The cell is shown
    // before the sprite goes, so it is not blank in between, and the removal comes last because it
    // ends the sprite's actions.
    sprite->runAction(eng::Sequence::create(eng::DelayTime::create(kLandingFrameTime * static_cast<float>(count)),
                                            eng::CallFunc::create([this, column, row] { showScatterOver(column, row); }),
                                            eng::RemoveSelf::create()));
    return sprite;
}

void ChristmasSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const Board& board = theme().board;
    const size_t reel = static_cast<size_t>(board.wheel(landed).reel);
    const SpinData& first = firstRecord();
    for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
        const size_t r = static_cast<size_t>(row);
        // The select frame starts only where landOnce made a new sprite, so a second landing on
        // the reel does not double it. It lasts 21 x 0.05 = 1.05 s, less than the scatter's 2.5 s.
        if (cellOf(first.scatterMatrix, reel, r) == 1 &&
            landOnce(getStopAnimLayer(), reel, row, "item_scatter_anim", kScatterFrames)) {
            eng::Sprite* select =
                looping(getAnimLayer(), theme().framePattern("scatter_select_anim"), kSelectFrames, kLandingFrameTime,
                        cellPosition(reel, row));
            const int column = static_cast<int>(reel);
            select->runAction(eng::Sequence::create(
                eng::DelayTime::create(kLandingFrameTime * kSelectFrames),
                eng::CallFunc::create([this, column, row] { showScatterOver(column, row); }), eng::RemoveSelf::create()));
        }
        if (cellOf(first.specialMatrix, reel, r) == 1)
            landOnce(m_specialLayer.get(), reel, row, "item_special_anim", kSpecialFrames);
    }
    // The scatters so far: on each reel up to this one its first two rows after wheel 0 or the
    // middle wheel, else all four (never more than the reel has).
    const int rowsRead = landed == 0 || landed == 3 ? 2 : 4;
    int count = 0;
    bool here = false;
    for (size_t i = 0; i <= reel; ++i) {
        const int rows = std::min(rowsRead, board.rows(static_cast<int>(i)));
        for (int row = 0; row < rows; ++row) {
            if (cellOf(first.scatterMatrix, i, static_cast<size_t>(row)) != 1) continue;
            ++count;
            here = here || i == reel;
        }
    }
    // Two scatters on earlier reels and one on this reel give 3 - 1 = 2; with none on this reel -1
    // is passed, however many came before.
    endLanding(static_cast<size_t>(landed), here ? count - 1 : -1, false);
}

// --- Santa's gifts

void ChristmasSlotsScene::checkGift(const StepChain::Next& next) {
    const std::vector<SpinData>& records = spinState().records;
    // The gifts show the difference between the first and the last record, so with a single record
    // the chain goes on at once.
    if (records.size() < 2) {
        next();
        return;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float w = static_cast<float>(m_santaWidth);
    const float h = half(m_santaHeight);
    sound()->playSound(getResPath("sound/christmas_laugh").c_str(), false);
    m_santaLayer->setVisible(true);
    const std::string pattern = theme().framePattern("santa_anim");
    for (int i = 0; i < kSantaFrames; ++i) eng::log(pattern.c_str(), i);
    m_santa->runAction(eng::Repeat::create(frames(pattern, kSantaFrames, 0.1f), kSantaLoops));
    // One second in, three standing and one out make 5 s, within the 5.7 s before showGift; the
    // frames above run at the same time as a separate action.
    m_santa->runAction(eng::Sequence::create(
        eng::MoveTo::create(1.0f, eng::Vec2(win.width - half(m_santaWidth), h)),
        eng::DelayTime::create(3.0f),
        eng::MoveTo::create(1.0f, eng::Vec2(win.width + half(m_santaWidth), h))));
    m_dimLayer->setVisible(true);

    const SpinData& first = records.front();
    const SpinData& last = records.back();
    const Board& board = theme().board;
    std::vector<std::pair<size_t, int> > gifts;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            const size_t r = static_cast<size_t>(row);
            // Only a cell that is wild at the end and was not at the start gets a gift. If there
            // is none, Santa still drives in and out and the chain takes the same time.
            if (cellOf(last.wildMatrix, reel, r) == 1 && cellOf(first.wildMatrix, reel, r) == 0)
                gifts.emplace_back(reel, row);
        }
    }
    m_giftStartAngle = startAngle(static_cast<int>(gifts.size()));
    m_giftFan.clear();
    const float radius = static_cast<float>(static_cast<int>(w * 1.5f));
    const eng::Size santa = m_santa->getContentSize();
    const eng::Vec2 origin(win.width - santa.width * 0.25f, santa.height * 0.25f);
    const std::string giftPattern = theme().framePattern("gift_to_wild_anim");
    for (size_t g = 1; g <= gifts.size(); ++g) {
        const size_t reel = gifts[g - 1].first;
        const int row = gifts[g - 1].second;
        eng::log("check wildMatrix");
        eng::log("%d,%d", static_cast<int>(reel), row);
        // Three gifts start from 190, so they fly to 166, 142 and 118 degrees, up and to the left
        // of a point near Santa's lower right.
        const double angle = static_cast<double>(m_giftStartAngle - 24 * static_cast<int>(g)) * kPi / 180.0;
        const eng::Vec2 fan(origin.x + static_cast<float>(radius * std::cos(angle)),
                            origin.y + static_cast<float>(radius * std::sin(angle)));
        m_giftFan.push_back(fan);
        eng::Sprite* gift = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(giftPattern, 0));
        // Santa has not moved yet, so the gifts wait beyond the right edge and set out only after
        // his one-second drive in.
        gift->setPosition(m_santa->getPosition());
        m_santaLayer->addChild(gift, 2);
        // Gift g sets out after 1 + 0.1 g s and reaches its cell 2 s later: the first at 3.1 s,
        // where it opens for 27 x 0.1 = 2.7 s.
        gift->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1.0f + 0.1f * static_cast<float>(g)),
             eng::EaseBounceInOut::create(eng::MoveTo::create(0.2f, fan)), eng::DelayTime::create(1.0f),
             eng::EaseElasticInOut::create(eng::MoveTo::create(0.8f, cellPosition(reel, row)), 1.0f),
             frames(giftPattern, kGiftFrames, 0.1f), eng::RemoveSelf::create()}));
    }
    runAction(after(kGiftSeconds, [this, next] { showGift(next); }));
}

void ChristmasSlotsScene::showGift(const StepChain::Next& next) {
    // The board changes before giftBonus hides the gifts, so the new wilds are in place when they
    // vanish.
    showGrid(lastRecord().matrix);
    giftBonus(next);
}

void ChristmasSlotsScene::giftBonus(const StepChain::Next& next) {
    m_dimLayer->setVisible(false);
    m_santaLayer->setVisible(false);
    runAction(after(kGiftBonusSeconds, next));
}

// --- the jackpot

void ChristmasSlotsScene::checkJackPot(const StepChain::Next& next) {
    // Called before the win is tested, so the labels follow the pool on every spin. For a win, the
    // callback given to flashSign asks for the 1.5 s count instead of the 30 s one.
    followSpinPools(kPoolCountSeconds);
    if (m_jackpotWin < 1) {
        next();
        return;
    }
    flashSign(0, 1.1f, [this] { updateJPPoolTarget(kWonPoolSeconds); });
    sound()->playSound(getResPath("sound/christmas_jackpot").c_str(), false);
    runAction(after(0.5f, [this, next] { playWinJackPotAnimation(next); }));
}

void ChristmasSlotsScene::playWinJackPotAnimation(const StepChain::Next& next) {
    // The cells hidden under winning animations are shown again before those are removed, or they
    // would stay blank.
    for (SlotsColumn* wheel : getColumns()) wheel->showAllItem();
    getAnimLayer()->removeAllChildren();
    const SpinData& last = lastRecord();
    printMatrix(last.specialMatrix);
    const Board& board = theme().board;
    const std::string pattern = theme().framePattern("item_special_anim");
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(last.specialMatrix, reel, static_cast<size_t>(row)) != 1 || !board.shows(static_cast<int>(reel), row))
                continue;
            eng::Sprite* special = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
            special->setPosition(cellPosition(reel, row));
            getAnimLayer()->addChild(special, 2);
            special->runAction(
                eng::Sequence::create(frames(pattern, kSpecialAwardFrames, 0.1f), eng::RemoveSelf::create()));
        }
    }
    sound()->playSound(getResPath("sound/christmas_jackpot").c_str(), false);
    // Waits 24 x 0.1 = 2.4 s, the length of the specials' frames, so the award opens as they are
    // removed.
    runAction(after(0.1f * kSpecialAwardFrames, [this, next] { showWinJackPot(next); }));
}

void ChristmasSlotsScene::showWinJackPot(const StepChain::Next& next) {
    showJackPot(kJackpotKind, m_jackpotWin, next);
}

// --- winning cells

void ChristmasSlotsScene::showChosenCell(size_t reel, int row, int id) {
    const SlotsTheme& t = theme();
    // An id without a symbol leaves the image name empty, and then no still picture is made below.
    const auto symbol = getItemMap().find(id);
    const std::string image = symbol != getItemMap().end() ? symbol->second.imgName : std::string();
    const eng::Vec2 at = cellPosition(reel, row);
    const eng::Size cell = t.board.cellSize(static_cast<int>(reel), row);
    const AnimatedSymbol* animated = nullptr;
    for (const AnimatedSymbol& a : t.animatedSymbols) {
        if (a.id == id) animated = &a;
    }
    // An animated symbol gets a still copy of itself in the cell, under the lifted one that plays
    // the frames, since the reel's own cell is hidden at the end.
    if (animated && !image.empty()) {
        eng::Sprite* still = eng::Sprite::createWithSpriteFrameName(image, cell);
        still->setPosition(at);
        getAnimLayer()->addChild(still);
    }
    // The last value goes 10, 5, 0, -5, -10 over reels 0 to 4, so the cells sway in mirror image
    // around the middle reel.
    eng::Sprite* picture =
        liftCell(at, cell, t.frame("item_bg"), image, false, 10.0f - 5.0f * static_cast<float>(reel));
    if (animated && animated->frames > 1)
        picture->runAction(forever(frames(t.framePattern(animated->stem), animated->frames, animated->frameTime)));
    hideCell(reel, row);
}

void ChristmasSlotsScene::showSelectFrame(const eng::Vec2& point) {
    looping(getAnimLayer(), theme().framePattern("scatter_select_anim"), kSelectFrames, kSelectFrameTime, point, 5);
}

// --- the tree wipe

eng::Sprite* ChristmasSlotsScene::treeWipe(float scale) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    eng::ColorLayer* black = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), win.width, win.height);
    eng::Sprite* tree = eng::Sprite::createWithSpriteFrameName(theme().frame("tree"));
    eng::ClipNode* clip = eng::ClipNode::create(tree);
    if (!black || !tree || !clip) return nullptr;
    // A colour layer ignores its anchor when placed; without this its corner, not its middle,
    // would sit at the screen's centre.
    black->ignoreAnchorPointForPosition(false);
    black->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    black->setPosition(centre);
    tree->setPosition(centre);
    tree->setScale(scale);
    // Inverted, the black is drawn everywhere except where the tree is: scale 0 is a fully black
    // screen, and a larger tree a larger hole. The alpha threshold keeps the picture's transparent
    // parts from cutting a rectangle.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->setContentSize(win);
    clip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    clip->setPosition(centre);
    clip->addChild(black);
    m_wipeLayer->addChild(clip);
    // The tree is returned because scaling it moves the hole's edge. The wipe layer's clip holds
    // it, so the pointer is for use at once, not past the next removeAllChildren.
    return tree;
}

eng::FiniteTimeAction* ChristmasSlotsScene::flipMotion(eng::FiniteTimeAction* half, eng::FiniteTimeAction* end) {
    // The closing takes 0.9 + 0.3 + 0.3 + 0.3 = 1.8 s, so at 1.83 s the screen is black when the
    // half step runs. That step calls openWipe, whose 0.02 + 0.8 s fill the 0.82 s before the end
    // step.
    return eng::Sequence::create({eng::CallFunc::create([this] {
                                      m_wipeLayer->removeAllChildren();
                                      // The hole closes on the board.
                                      if (eng::Sprite* tree = treeWipe(5.0f))
                                          tree->runAction(eng::Sequence::create(
                                              {eng::ScaleTo::create(0.9f, 0.3f), eng::ScaleTo::create(0.3f, 0.6f),
                                               eng::DelayTime::create(0.3f), eng::ScaleTo::create(0.3f, 0.0f)}));
                                  }),
                                  eng::DelayTime::create(kWipeCloseSeconds), half,
                                  eng::DelayTime::create(kWipeOpenSeconds), end});
}

void ChristmasSlotsScene::openWipe(bool intoFreeSpins) {
    fadeFreeBackground(intoFreeSpins);
    // The old wipe is replaced within one call by one whose tree has scale 0, so the screen stays
    // black while the backgrounds start to change.
    m_wipeLayer->removeAllChildren();
    if (eng::Sprite* tree = treeWipe(0.0f))
        tree->runAction(eng::Sequence::create(eng::DelayTime::create(0.02f), eng::ScaleTo::create(0.8f, 5.0f)));
}

void ChristmasSlotsScene::x2FreeSpinHalf() {
    eng::log("x2FreeSpinHalf");
    openWipe(true);
}

void ChristmasSlotsScene::x2FreeSpinEnd() {
    eng::log("x2FreeSpinEnd");
    m_wipeLayer->removeAllChildren();
    // The base class is named because the plain call would reach this class's override, which
    // calls this method again without end.
    ClassicMachineScene::flip2FreeSpinEnd();
}

void ChristmasSlotsScene::x2NormalHalf() {
    eng::log("x2NormalHalf");
    openWipe(false);
}

void ChristmasSlotsScene::x2NormalEnd() {
    m_wipeLayer->removeAllChildren();
    // Named for the same reason as in x2FreeSpinEnd; the wipe is cleared first, so nothing black
    // is left over the board.
    ClassicMachineScene::flip2NormalEnd();
}

// --- the double-up game

void ChristmasSlotsScene::onDouble() {
    // This is the pool the labels are counting to, not the value they show, so leaving during a
    // count loses nothing.
    const double pool = targetPool();
    // Converting a double outside the 64-bit range is undefined, so a value that is not finite or
    // reaches 9.2e18 is stored as 0; otherwise the fraction is dropped, 1234.9 giving 1234. It is
    // stored before the base call, which starts the way out to the game.
    Singleton<DoubleDataCenter>::getInstance()->christmasPool =
        std::isfinite(pool) && std::fabs(pool) < 9.2e18 ? static_cast<std::int64_t>(std::trunc(pool)) : 0;
    PoolMachineScene::onDouble();
}
