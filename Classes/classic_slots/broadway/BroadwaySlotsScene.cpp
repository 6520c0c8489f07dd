/*
 * Runs this machine's screen on top of the shared respin scene, adding held reels, swinging stage
 * lights and a points meter. The constructor swaps two named steps: "reels" clears the last respin
 * before rolling, and "collection" plays the meter's animation. A respin series goes from
 * enterRespin through the big animation, startRespinAnim and respinAnim to respin, and
 * respinLanded closes each round. Answers put the jackpot numbers into m_jackpotInfo, which
 * applyJackpotInfo draws once the collection burst is over. The collection step parks its
 * continuation in m_collectionNext, and the animation's callbacks must end by handing it to
 * checkLevelUp.
 */
#include "classic_slots/broadway/BroadwaySlotsScene.h"

#include <string>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "classic_slots/broadway/BroadwayJackpotLayer.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/WheelNotice.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "ui/ProgressBar.h"
#include "util/Singleton.h"

using namespace machine_scene;

namespace {

const char* const kMeterFont = "fonts/Bebas Neue.ttf";
const eng::Color3B kGrey(127, 127, 127);
const eng::Color3B kWhite(255, 255, 255);
// The collection symbols wait this long, then fly into the meter's icon in 1 s while they shrink.
constexpr float kFlyWait = 1.0f;
// In the lamp layer's coordinates, 15 below the position of the meter icon.
const eng::Vec2 kMeterTarget(60, 150);
// The burst at the meter starts 2.1 s into the step and plays its 41 frames in 1.5 s.
constexpr float kBurstWait = 1.1f;
constexpr int kBurstFrames = 41;
constexpr float kBurstSeconds = 1.5f;
constexpr float kBarSeconds = 0.4f;
constexpr float kJackpotSeconds = 3.0f;
constexpr int kLongRespinFrames = 30;
constexpr int kRespinFrames = 30;
constexpr int kMorphFrames = 21;
// The beams light what they fall on: the destination's colour times the source, added.
constexpr int kBlendDstColor = 0x0306;

// The four stage lamps: where each stands and whether it is drawn the other way round.
struct Lamp {
    eng::Vec2 at;
    bool mirrored;
};
// The order matters: startLightAnimation takes the first two as the left side and swings the other
// two the opposite way.
const Lamp kLampPlaces[BroadwaySlotsScene::kLamps] = {
    {{-50, 700}, false}, {{150, 700}, false}, {{810, 700}, true}, {{1010, 700}, true}};

}  // namespace

BroadwaySlotsScene::BroadwaySlotsScene() {
    afterSpinChain().replace("collection", [this](const StepChain::Next& next) { checkCollection(next); });
    // The clearing comes first, so that no reel held in the last series still counts as held when
    // the new spin starts.
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        clearRespin();
        startRespinReels(next);
    });
}

void BroadwaySlotsScene::addOverlayLayers() {
    RespinSlotsScene::addOverlayLayers();
    m_respinLayer = eng::Layer::create();
    m_respinLayer->setContentSize(eng::Size(960, 640));
    m_respinLayer->ignoreAnchorPointForPosition(false);
    m_respinLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_respinLayer->setPosition(eng::Vec2(480, 320));
    getWheelLayer()->addChild(m_respinLayer.get(), 3);
    if (eng::Sprite* frame = getFrame()) getWheelLayer()->reorderChild(frame, 3);
}

// Forgets all held reels and removes their art. The layers are checked because this may run before
// they exist.
void BroadwaySlotsScene::clearRespin() {
    m_heldReels.assign(kReels, false);
    if (getHeldLayer()) getHeldLayer()->removeAllChildren();
    if (m_respinLayer) {
        // The repeating respin sound runs on the layer itself and not on a child, so removing the
        // children alone would leave it playing.
        m_respinLayer->stopAllActions();
        m_respinLayer->removeAllChildren();
    }
}

// --- the respin series

void BroadwaySlotsScene::enterRespin() {
    startLightAnimation();
    // Reel 0 is flagged by hand and not through holdReel, because the carrier sprite of the big
    // animation becomes its loop. holdRecord starts at reel 1 for the same reason.
    m_heldReels[0] = true;
    holdRecord(0);
    playBigRespinAnimation(0);
}

void BroadwaySlotsScene::holdReel(size_t reel) {
    m_heldReels[reel] = true;
    eng::Sprite* loop = eng::Sprite::create();
    loop->setPosition(m_respinLayer->convertToNodeSpace(cellPosition(reel, 1)));
    m_respinLayer->addChild(loop);
    loop->runAction(forever(frames(theme().framePattern("item_long_respin_anim"), kLongRespinFrames, 0.1f)));
}

// Holds what a landed record adds. A reel showing kRespin in every row is held whole and gets the
// long loop; on another reel each kRespin or kWild cell is drawn as a held symbol. So a reel of
// kRespin, kWild, 5 gets two held symbols and is not held itself. An index outside the records
// does nothing.
void BroadwaySlotsScene::holdRecord(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_spinState.records.size()) return;
    const std::vector<std::vector<int> >& matrix = m_spinState.records[static_cast<size_t>(index)].matrix;
    for (size_t reel = 1; reel < static_cast<size_t>(kReels); ++reel) {
        // A reel held in an earlier round already has its loop; going on would stack a second one
        // on it.
        if (m_heldReels[reel]) continue;
        const int rows = theme().board.rows(static_cast<int>(reel));
        // Starting from rows > 0 keeps a reel without rows from passing as full, since the loop
        // below would never clear the flag.
        bool allRespin = rows > 0;
        for (int row = 0; row < rows; ++row)
            allRespin = allRespin && cellOf(matrix, reel, static_cast<size_t>(row)) == BroadwayTheme::kRespin;
        if (allRespin) {
            holdReel(reel);
            continue;
        }
        for (int row = 0; row < rows; ++row) {
            const int id = cellOf(matrix, reel, static_cast<size_t>(row));
            if (id == BroadwayTheme::kRespin || id == BroadwayTheme::kWild)
                drawHeldSymbol(getHeldLayer(), cellPosition(reel, row), id);
        }
    }
}

// Plays the opening of the series on one reel: each cell pulses, a morph runs over the reel, then
// the carrier starts the long loop. The carrier's sequence sets the pace, as its last step calls
// startRespinAnim.
void BroadwaySlotsScene::playBigRespinAnimation(int reel) {
    const size_t r = static_cast<size_t>(reel);
    const SlotsTheme& t = theme();
    // Both branches give a temporary, so the matrix is a copy that lives as long as this
    // reference. With no records it is empty.
    const std::vector<std::vector<int> >& matrix =
        m_spinState.records.empty() ? std::vector<std::vector<int> >()
                                    : m_spinState.records[static_cast<size_t>(respinIndex())].matrix;
    const std::string iconSound = getResPath("sound/broadway_respin_icon");
    for (int row = 0; row < t.board.rows(reel); ++row) {
        // The map is asked only for the drawing order of the symbol that landed here; an id it
        // lacks gets 0.
        const auto shown = getItemMap().find(cellOf(matrix, r, static_cast<size_t>(row)));
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(t.frame("item_respin"));
        icon->setPosition(m_respinLayer->convertToNodeSpace(cellPosition(r, row)));
        m_respinLayer->addChild(icon, shown != getItemMap().end() ? shown->second.priority : 0);
        sound()->playSound(iconSound.c_str(), false);
        // Both halves last 1.8 s: 30 frames of 0.06 s, and three pulses of 0.3 s up and 0.3 s
        // down. The carrier below waits the same 1.8 s before it shows itself.
        icon->runAction(eng::Sequence::create(
            eng::Spawn::create({frames(t.framePattern("item_respin_anim"), kRespinFrames, 0.06f),
                                eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.2f),
                                                                          eng::ScaleTo::create(0.3f, 1.0f)),
                                                    3)}),
            eng::RemoveSelf::create()));
    }
    // The reel's position belongs to the wheel layer, so it goes through world space to reach the
    // respin layer.
    const eng::Vec2 at =
        m_respinLayer->convertToNodeSpace(getWheelLayer()->convertToWorldSpace(getColumns()[r]->getPosition())) +
        eng::Vec2(0, 3);
    eng::Sprite* carrier = eng::Sprite::create();
    carrier->setPosition(at);
    // The tag lets startRespinAnim find this sprite again. Unlike the icons and the morph it does
    // not remove itself; clearRespin takes it away.
    m_respinLayer->addChild(carrier, 0, kCarrierTag);
    eng::Sprite* morph = eng::Sprite::create();
    morph->setPosition(at);
    m_respinLayer->addChild(morph);
    morph->runAction(eng::Sequence::create(
        eng::Spawn::create({frames(t.framePattern("morph_anim"), kMorphFrames, kBigRespinSeconds / kMorphFrames),
                            eng::Sequence::create(eng::FadeIn::create(1.8f), eng::FadeOut::create(2.5f))}),
        eng::RemoveSelf::create()));
    const std::string longSound = getResPath("sound/broadway_long_respin_icon");
    m_respinLayer->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0f),
        eng::CallFunc::create([longSound] { sound()->playSound(longSound.c_str(), false); })));
    // After the 1.8 s wait one pass of 30 frames at 0.1 s takes 3 s, so the respin is set going
    // 4.8 s after the animation began.
    carrier->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.8f), frames(t.framePattern("item_long_respin_anim"), kLongRespinFrames, 0.1f),
         eng::CallFunc::create([this] { startRespinAnim(); })}));
}

void BroadwaySlotsScene::startRespinAnim() {
    if (eng::Node* carrier = m_respinLayer->getChildByTag(kCarrierTag))
        carrier->runAction(forever(frames(theme().framePattern("item_long_respin_anim"), kLongRespinFrames, 0.1f)));
    const std::string longSound = getResPath("sound/broadway_long_respin_icon");
    // The cycle lasts 0.5 + 2.5 = 3 s, the same as one pass of the 30-frame loop, so sound and
    // picture stay in step.
    eng::Action* cycle = forever(eng::Sequence::create(
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([longSound] { sound()->playSound(longSound.c_str(), false); }),
        eng::DelayTime::create(2.5f)));
    cycle->setTag(kRespinSoundTag);
    m_respinLayer->runAction(cycle);
    respinAnim();
}

void BroadwaySlotsScene::playRespinSound() {
    eng::log("No music yet");
    sound()->playSound(getResPath("sound/broadway_respin").c_str(), false);
}

void BroadwaySlotsScene::respinAnim() {
    // A marker under each respun reel carries the timing of its sound; the fourth starts the respin.
    for (int i = 1; i < kReels; ++i) {
        const size_t reel = static_cast<size_t>(i);
        eng::Sprite* marker = eng::Sprite::create();
        marker->setPosition(getHeldLayer()->convertToNodeSpace(
                                getWheelLayer()->convertToWorldSpace(getColumns()[reel]->getPosition())) -
                            eng::Vec2(0, 30));
        getHeldLayer()->addChild(marker, 5);
        // The delays grow with the reel: 0.2 s for reel 1, 0.4 s for reel 2 and so on, giving a
        // run of sounds from left to right.
        std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(0.2f * static_cast<float>(i)),
                                                  eng::CallFunc::create([this] { playRespinSound(); })};
        // Darkening and the respin hang on the last marker, so they come once, after the earlier
        // reels have had their sounds.
        if (i == kReels - 1) steps.push_back(eng::CallFunc::create([this] {
            darkSlots();
            respin();
        }));
        steps.push_back(eng::RemoveSelf::create());
        marker->runAction(eng::Sequence::create(steps));
    }
}

// The symbols drawn for the previous record go first, then those of this one are drawn. Reels held
// whole are not touched by that, because their loops lie in m_respinLayer. After the last record,
// index 2 of three, the lights stop.
void BroadwaySlotsScene::respinLanded(int index) {
    getHeldLayer()->removeAllChildren();
    holdRecord(index);
    if (index + 1 >= static_cast<int>(m_spinState.records.size())) stopLightAnimation();
}

eng::Scene* BroadwaySlotsScene::scene(const SlotsSceneData& data, const GameInfo& info,
                                      const BroadwayJackpot& jackpot) {
    eng::Scene* scene = eng::Scene::create();
    BroadwaySlotsScene* layer = eng::create<BroadwaySlotsScene>(data, info, jackpot);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Rebuilds the scene with the meter that onDouble put into DoubleDataCenter. The two methods must
// copy the same fields, or a value is lost on the round trip.
eng::Scene* BroadwaySlotsScene::sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info) {
    const DoubleDataCenter* kept = Singleton<DoubleDataCenter>::getInstance();
    BroadwayJackpot jackpot;
    jackpot.lastMax = kept->lastMax;
    jackpot.jackpotWin = kept->jackpotWin;
    jackpot.count = kept->jackpotCount;
    jackpot.max = kept->jackpotMax;
    jackpot.jackpotPool = kept->jackpotPool;
    jackpot.betToCollection = kept->pointsPerBet;
    return scene(data, info, jackpot);
}

bool BroadwaySlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    eng::log("broadway init");
    if (!initWithData(data, info)) return false;
    // Set only after the base has been built, so onAnswerTaken can tell an answer used for
    // building from that of a later spin. The meter comes last because it needs the base's frame.
    m_built = true;
    return putCollectionArea();
}

bool BroadwaySlotsScene::init(const SlotsSceneData& data, const GameInfo& info, const BroadwayJackpot& jackpot) {
    // Both members are set before the shared init, because an answer taken while the base is built
    // would otherwise replace the meter handed over.
    m_jackpotInfo = jackpot;
    m_jackpotHandedOver = true;
    return init(data, info);
}

// Takes the jackpot part of an answer. Before the scene is built it only supplies the starting
// meter, unless one was handed over, and the win flag stays as it is. Later answers replace both,
// but nothing is drawn here.
void BroadwaySlotsScene::onAnswerTaken(const BroadwayAPI& answer) {
    if (!m_built) {
        if (!m_jackpotHandedOver) m_jackpotInfo = answer.getJackPot();
        return;
    }
    m_isWinJackpot = answer.isWinJP();
    m_jackpotInfo = answer.getJackPot();
}

bool BroadwaySlotsScene::putCollectionArea() {
    eng::Sprite* frame = getFrame();
    if (!frame) return false;
    const eng::Size f = frame->getContentSize();
    m_pointsLabel = eng::TextLabel::create("", kMeterFont, 30);
    m_rewardLabel = eng::TextLabel::create("", kMeterFont, 30);
    eng::Sprite* bar = eng::Sprite::createWithSpriteFrameName(theme().frame("points_progress"));
    m_progress = eng::ProgressBar::create(bar);
    m_scoreLabel = eng::TextLabel::create("", kMeterFont, 20);
    if (!m_pointsLabel || !m_rewardLabel || !m_progress || !m_scoreLabel) return false;
    m_pointsLabel->setPosition(eng::Vec2(150, 53));
    frame->addChild(m_pointsLabel.get());
    m_rewardLabel->setPosition(eng::Vec2(f.width - 150, 53));
    frame->addChild(m_rewardLabel.get());
    m_progress->setType(eng::ProgressBar::Type::Bar);
    // With the midpoint at the left and a change rate of 1 across and 0 upward, the bar grows from
    // left to right at full height.
    m_progress->setMidpoint(eng::Vec2(0, 0));
    m_progress->setBarChangeRate(eng::Vec2(1, 0));
    // A starting value only; applyJackpotInfo at the end of this method runs the bar from here to
    // its real share.
    m_progress->setPercentage(50);
    m_progress->setPosition(eng::Vec2(f.width / 2 - 10, 55));
    frame->addChild(m_progress.get(), 5);
    const eng::Size b = m_progress->getContentSize();
    m_scoreLabel->setPosition(eng::Vec2(b.width - 80, b.height / 2 - 2));
    // The score is a child of the bar, which is why its place is worked out from the bar's size.
    m_progress->addChild(m_scoreLabel.get());

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_lampLayer = eng::Layer::create();
    m_lampLayer->setContentSize(eng::Size(960, 640));
    m_lampLayer->ignoreAnchorPointForPosition(false);
    m_lampLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_lampLayer->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(m_lampLayer.get());
    m_meterIcon = eng::Sprite::createWithSpriteFrameName(theme().frame("item_collection"));
    m_meterIcon->setPosition(eng::Vec2(60, 165));
    m_lampLayer->addChild(m_meterIcon.get());
    initLamp();
    applyJackpotInfo();
    return true;
}

void BroadwaySlotsScene::initLamp() {
    for (const Lamp& place : kLampPlaces) {
        eng::Sprite* lamp = eng::Sprite::create(getResPath("lamp.png"));
        eng::Sprite* beam = eng::Sprite::create(getResPath("free_light.png"));
        // The anchor is the beam's top left corner, so the beam hangs from the lamp's point and
        // swings around it.
        beam->setAnchorPoint(eng::Vec2(0, 1));
        beam->setBlendFunc(eng::BlendFunc{kBlendDstColor, eng::kBlendOne});
        for (eng::Sprite* s : {lamp, beam}) {
            s->setPosition(place.at);
            s->setOpacity(0);
            if (place.mirrored) s->setScaleX(-1);
            m_lampLayer->addChild(s, 3);
        }
        // Lamp and beam of one place share an index in the two lists, which the start and stop
        // methods rely on.
        m_lamps.push_back(lamp);
        m_beams.push_back(beam);
    }
}

void BroadwaySlotsScene::startLightAnimation() {
    for (size_t i = 0; i < m_lamps.size(); ++i) {
        m_beams[i]->runAction(eng::FadeIn::create(1.0f));
        // The swing is 90 degrees to one side in 1 s, across to the other in 2 s and back to 0 in
        // 1 s: a steady 90 degrees a second, repeated every 4 s.
        const float side = i < 2 ? 1.0f : -1.0f;
        for (eng::Sprite* s : {m_lamps[i], m_beams[i]})
            s->runAction(forever(eng::Sequence::create(eng::RotateTo::create(1.0f, 90 * side),
                                                       eng::RotateTo::create(2.0f, -90 * side),
                                                       eng::RotateTo::create(1.0f, 0))));
    }
}

void BroadwaySlotsScene::stopLightAnimation() {
    for (size_t i = 0; i < m_lamps.size(); ++i) {
        m_lamps[i]->stopAllActions();
        // The stop must come before the fade, which it would otherwise cancel. Lamp and beam keep
        // the angle they had; the next start turns to absolute angles, so it can begin from there.
        m_beams[i]->stopAllActions();
        m_beams[i]->runAction(eng::FadeOut::create(1.0f));
    }
}

// Colours the reels for darkSlots and lightSlots. The symbol list names neither kWild nor kRespin,
// while the backgrounds are tinted for every id from 1 to kWild.
void BroadwaySlotsScene::tintSlots(const eng::Color3B& colour) {
    for (SlotsColumn* reel : getColumns()) {
        for (const int id : {1, 2, 3, 4, 5, 6, 7, 8, BroadwayTheme::kScatter, BroadwayTheme::kCollection})
            reel->setItemColor(colour, id);
        for (int id = 1; id <= BroadwayTheme::kWild; ++id) reel->setItemBgColor(colour, id);
        // Landed cells too, and reel 0, which does not roll in a respin.
        reel->refreshTints();
    }
    for (eng::Sprite* bg : getItemBgs()) bg->setColor(colour);
}

void BroadwaySlotsScene::darkSlots() {
    tintSlots(kGrey);
}

void BroadwaySlotsScene::lightSlots() {
    tintSlots(kWhite);
}

// --- the landing

void BroadwaySlotsScene::onWheelStoped(eng::Ref* notice) {
    // Each scatter landing on the reel sounds as its animation starts.
    const auto* named = dynamic_cast<WheelNotice*>(notice);
    // The cast gives null for a notice of another type. The sounds are then skipped, but the
    // notice still goes on to the base below.
    if (named && !isLeaving() && named->wheel() >= 0) {
        const size_t reel = static_cast<size_t>(named->reel());
        for (int row = 0; row < theme().board.rows(named->reel()); ++row) {
            if (cellOf(firstRecord().scatterMatrix, reel, static_cast<size_t>(row)) == 1)
                sound()->playSound(getResPath("sound/broadway_scatter").c_str(), false);
        }
    }
    RespinSlotsScene::onWheelStoped(notice);
}

// Each landing asks the next reel to stop, provided it is rolling, so the stops follow one another
// from left to right. The delay passed in is not used; kNextStopDelay is.
void BroadwaySlotsScene::stopAfterLanding(size_t n, float /*delay*/) {
    const size_t next = n + 1;
    if (next < getColumns().size() && getColumns()[next]->isRolling()) stopWheel(next, kNextStopDelay);
}

// Every reel still rolling is told to stop with no delay, whatever step was passed, instead of
// waiting for its neighbour.
void BroadwaySlotsScene::hurryWheels(float /*step*/) {
    for (size_t i = 0; i < getColumns().size(); ++i) {
        if (getColumns()[i]->isRolling()) stopWheel(i, 0);
    }
}

void BroadwaySlotsScene::showChosenCell(size_t reel, int row, int id) {
    // A reel held whole already shows its long loop, so no cell animation is put on it.
    if (isHeld(reel)) return;
    RespinSlotsScene::showChosenCell(reel, row, id);
}

// Marks one winning line on the last record. With lineChoose 1, 1, 1, 0, 0 and winLine 0, 1, 2, 1,
// 0 it marks row 0 of reel 0, row 1 of reel 1 and row 2 of reel 2. Rows the board does not show
// are passed over.
void BroadwaySlotsScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    showGrid(last.matrix);
    // The marks of the previous line are cleared before the loop adds new ones to the same layer.
    getAnimLayer()->removeAllChildren();
    const Combination& line = last.combinations[index];
    const Board& board = theme().board;
    for (size_t reel = 0; reel < line.lineChoose.size() && reel < line.winLine.size(); ++reel) {
        const int row = line.winLine[reel];
        if (line.lineChoose[reel] != 1 || !board.shows(static_cast<int>(reel), row)) continue;
        hideCell(reel, row);
        showChosenCell(reel, row, cellOf(last.matrix, reel, static_cast<size_t>(row)));
        showSelectFrame(cellPosition(reel, row));
    }
}

void BroadwaySlotsScene::showNormal() {
    clearRespin();
    RespinSlotsScene::showNormal();
}

void BroadwaySlotsScene::showSelectFrame(const eng::Vec2& point) {
    looping(getAnimLayer(), theme().framePattern("select_anim"), theme().selectFrameFrames, 1.0f / 24, point, 5);
}

void BroadwaySlotsScene::showScatterMark(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName(t.frame("item_scatter"));
    mark->setPosition(point);
    getAnimLayer()->addChild(mark, 5);
    mark->runAction(forever(frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 1.0f / 26)));
}

// --- the meter

void BroadwaySlotsScene::applyJackpotInfo() {
    changeBetToCollection();
    m_rewardLabel->setString(BroadwayJackpot::buildRewardStr(m_jackpotInfo.jackpotPool));
    m_scoreLabel->setString(BroadwayJackpot::buildScoreStr(m_jackpotInfo.count, m_jackpotInfo.max));
    // progress() is a share and the bar counts in percent, so 0.25 becomes 25.
    m_progress->runAction(eng::ProgressTo::create(kBarSeconds, m_jackpotInfo.progress() * 100));
}

// Shows what one collection symbol is worth at the current bet. A bet missing from the map
// asserts; where that does not halt the program, it is entered as 0 and stays in m_jackpotInfo
// until the next answer replaces it.
void BroadwaySlotsScene::changeBetToCollection() {
    const int bet = m_spinState.bet;
    std::map<int, int>& points = m_jackpotInfo.betToCollection;
    if (points.find(bet) == points.end()) {
        ENG_ASSERT(false, "不存在该赔率");
        points[bet] = 0;
    }
    m_pointsLabel->setString(BroadwayJackpot::buildSinglePointStr(points[bet]));
}

void BroadwaySlotsScene::progressReset() {
    // A running ProgressTo would go on moving the bar away from 0.
    m_progress->stopAllActions();
    m_progress->setPercentage(0);
    m_scoreLabel->setString(BroadwayJackpot::buildScoreStr(0, m_jackpotInfo.max));
}

void BroadwaySlotsScene::progressFillup() {
    m_progress->runAction(eng::ProgressTo::create(kBarSeconds, 100));
    // lastMax stands on both sides because count and max already come from the new answer: a
    // finished meter of 1000 reads "1,000/1,000".
    m_scoreLabel->setString(BroadwayJackpot::buildScoreStr(m_jackpotInfo.lastMax, m_jackpotInfo.lastMax));
}

bool BroadwaySlotsScene::containJP() const {
    return lastRecord().collectionCount > 0;
}

// Sends a copy of each collection symbol to the meter and holds the spin's steps until the
// animation is over. Without such symbols it goes straight on to checkLevelUp.
void BroadwaySlotsScene::checkCollection(const StepChain::Next& next) {
    lightSlots();
    showAppLovin();
    if (!containJP()) {
        checkLevelUp(next);
        return;
    }
    // Kept in a member because the step ends several callbacks later, in collectionAnimEnd or
    // onShowAwardEnd.
    m_collectionNext = next;
    sound()->playWinCollection();
    const SpinData& last = lastRecord();
    const Board& board = theme().board;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(last.collectionMatrix, reel, static_cast<size_t>(row)) <= 0) continue;
            const eng::Vec2 at = cellPosition(reel, row);
            showSelectFrame(at);
            eng::Sprite* symbol = eng::Sprite::createWithSpriteFrameName(theme().frame("item_collection"));
            symbol->setPosition(m_lampLayer->convertToNodeSpace(at));
            m_lampLayer->addChild(symbol);
            // A symbol waits 1 s and flies for 1 s, so it arrives 0.1 s before the burst starts at
            // 2.1 s.
            symbol->runAction(eng::Sequence::create(
                eng::DelayTime::create(kFlyWait),
                eng::Spawn::create({eng::MoveTo::create(1.0f, kMeterTarget), eng::ScaleTo::create(1.0f, 0.1f)}),
                eng::RemoveSelf::create()));
        }
    }
    // The icon vanishes at 2.1 s and returns 1.5 s later, so the burst plays in its absence.
    m_meterIcon->runAction(eng::Sequence::create({eng::DelayTime::create(kFlyWait), eng::DelayTime::create(kBurstWait),
                                                  eng::FadeOut::create(0.01f), eng::DelayTime::create(kBurstSeconds),
                                                  eng::FadeIn::create(0.01f)}));
    eng::Sprite* burst = eng::Sprite::create();
    burst->setPosition(eng::Vec2(180, 180));
    m_lampLayer->addChild(burst);
    // The end is called after 1 + 1.1 + 1.5 + 0.1 = 3.7 s, when the icon is back.
    burst->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kFlyWait), eng::DelayTime::create(kBurstWait),
         frames(theme().framePattern("item_collection_anim"), kBurstFrames, kBurstSeconds / kBurstFrames),
         eng::DelayTime::create(0.1f), eng::CallFunc::create([this] { collectionAnimEnd(); }),
         eng::RemoveSelf::create()}));
    const std::string collected = getResPath("sound/broadway_collection");
    runAction(after(kFlyWait + kBurstWait, [collected] { sound()->playSound(collected.c_str(), false); }));
}

// Chooses the ending. A won jackpot fills the bar and opens the award once it is full; otherwise
// the new numbers are drawn and the steps go on after the bar's 0.4 s.
void BroadwaySlotsScene::collectionAnimEnd() {
    if (m_isWinJackpot) {
        sound()->playSound(getResPath("sound/broadway_jackpot").c_str(), false);
        progressFillup();
        runAction(after(kBarSeconds, [this] { showJackPotLayer(); }));
        return;
    }
    applyJackpotInfo();
    runAction(after(kBarSeconds, [this] { checkLevelUp(m_collectionNext); }));
}

void BroadwaySlotsScene::showJackPotLayer() {
    BroadwayJackpotLayer* overlay = BroadwayJackpotLayer::create(
        m_jackpotInfo.jackpotWin, kJackpotSeconds, eng::CallFunc::create([this] { onShowAwardEnd(); }));
    // Without an overlay no callback would come, so the ending is called directly and the spin's
    // steps do not hang.
    if (!overlay) {
        onShowAwardEnd();
        return;
    }
    overlay->show();
}

void BroadwaySlotsScene::onShowAwardEnd() {
    syncAccount();
    runAction(after(0.2f, [this] {
        // The reset comes first so that the bar climbs from 0 to the new meter's share instead of
        // running back from 100.
        progressReset();
        applyJackpotInfo();
        checkLevelUp(m_collectionNext);
    }));
}

void BroadwaySlotsScene::onBetSelected(int row) {
    RespinSlotsScene::onBetSelected(row);
    // A second choice within the animation drops the first one's pending text change. Nothing is
    // lost, since the new sequence reads the bet when its own callback runs, at the label's
    // largest size.
    m_pointsLabel->stopAllActions();
    m_pointsLabel->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5f, 2.5f),
                                                   eng::CallFunc::create([this] { changeBetToCollection(); }),
                                                   eng::ScaleTo::create(0.3f, 1.0f)));
}

// The meter is stored before the base takes over the move to the double-up game; sceneAfterDouble
// reads it from there.
void BroadwaySlotsScene::onDouble() {
    DoubleDataCenter* kept = Singleton<DoubleDataCenter>::getInstance();
    kept->lastMax = m_jackpotInfo.lastMax;
    kept->jackpotWin = m_jackpotInfo.jackpotWin;
    kept->jackpotCount = m_jackpotInfo.count;
    kept->jackpotMax = m_jackpotInfo.max;
    kept->jackpotPool = m_jackpotInfo.jackpotPool;
    kept->pointsPerBet = m_jackpotInfo.betToCollection;
    RespinSlotsScene::onDouble();
}
