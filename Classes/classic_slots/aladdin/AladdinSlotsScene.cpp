/*
 * Plays Aladdin's spins on the template's step chains, in which the constructor swaps four steps.
 * An answer with respins runs openRespin, enterRespin, lordAppear, lordHoverAnim and respinAnim in
 * that order, the later ones started by a delay or by the end of an animation. A free-spin win
 * goes through lampPick, showChooseScatter and onScatterChoosed to the award. The layers, sounds
 * and lightning of a respin outlive the spin that made them, so clearRespin has to remove them
 * before the reels roll again.
 */
#include "classic_slots/aladdin/AladdinSlotsScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

using namespace machine_scene;

namespace {

constexpr int kReels = 5;
constexpr int kRows = 4;
// The genie's opening: his cells play this long before he enters.
constexpr float kOpeningSeconds = 2.0f;
// Seconds per frame: the genie's 12-frame entrance takes 0.24 s and a 30-frame beam 0.6 s.
constexpr float kGenieFrameTime = 0.02f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kPulseScale = 1.2f;
// The genie hovers this far up and down, a second each way.
constexpr float kHover = 20;
// The beams fall on reels 1 to 4 this much after each other.
constexpr float kBeamStep = 0.2f;
constexpr int kBeamFrames = 30;
constexpr float kBeamDrop = 30;
// The lamp pick: the dim layer's opacity, the lamps' move and bob, and the waits around it.
constexpr int kDimOpacity = 200;
constexpr float kLampMoveSeconds = 0.5f;
constexpr float kLampBob = 10;
constexpr float kLampGlowSeconds = 0.3f;
constexpr float kPickAfterFreeSpins = 3.0f;
constexpr float kPickAfterMoreFreeSpins = 2.0f;
constexpr float kAwardAfterPick = 2.0f;
constexpr float kLampTitleRise = 240;
// The clip of the genie's background over reel 0.
constexpr float kClipWidth = 174;
constexpr float kClipHeight = 473;
constexpr float kClipBelow = 229;

void vibrate(const char* name) {
    PlatformAPI::playVibrateEffect(name);
}

// A sprite on frame 0 of `pattern` that swells and settles once a second while its `count` frames
// play a second, over and over.
eng::Sprite* pulsingAnimation(eng::Node* parent, const std::string& pattern, int count, const eng::Vec2& at) {
    // The frames last count times 1/count, one second, and the two scalings 0.5 s each, so both
    // halves of the spawn end together and the loop restarts without a pause, whatever the count.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
    sprite->setPosition(at);
    parent->addChild(sprite);
    sprite->runAction(forever(eng::Spawn::create(
        {frames(pattern, count, 1.0f / static_cast<float>(count)),
         eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale),
                               eng::ScaleTo::create(kPulseSeconds, 1.0f))})));
    return sprite;
}

}  // namespace

AladdinSlotsScene::AladdinSlotsScene() {
    addPart<TicketEvent>();
    // Steps are found by name, so these strings must match the template's. A replacing step has to
    // call `next`, or hand it on to something that does, for the chain to go on.
    StepChain& chain = afterSpinChain();
    chain.replace("landing", [this](const StepChain::Next& next) { showLanded(next); });
    // The vibration looks at the last record, the final one of an answer that respun, and comes
    // before the template's own check, which takes over `next`.
    chain.replace("five of a kind", [this](const StepChain::Next& next) {
        if (lastRecord().win > 0) vibrate("CreditWon");
        checkWinKind(next);
    });
    chain.replace("free spins", "lampPick", [this](const StepChain::Next& next) { lampPick(next); });
    // The old genie, held symbols and lightning go first, so that the reels do not start rolling
    // beneath them.
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        clearRespin();
        startRespinReels(next);
    });
}

bool AladdinSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    // The template's set-up comes first, because the code below hangs its nodes on the background,
    // wheel, held and frame nodes that it reads from the template.
    if (!initWithData(data, info)) return false;
    m_lightningLeft = eng::Sprite::create(getResPath("lightning_left.png"));
    m_lightningRight = eng::Sprite::create(getResPath("lightning_right.png"));
    m_clipLayer = boardLayer();
    if (!m_lightningLeft || !m_lightningRight || !m_clipLayer) return false;
    for (eng::Sprite* lightning : {m_lightningLeft.get(), m_lightningRight.get()}) {
        // Anchored at the middle of its top edge, a bolt hangs down from its position, and a
        // larger scale lengthens it downwards instead of lifting it off the top.
        lightning->setAnchorPoint(eng::Vec2(0.5f, 1));
        // One plus one adds the picture to what lies behind it, so its black parts stay invisible.
        lightning->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
        lightning->setVisible(false);
        m_bgLayer->addChild(lightning);
    }
    m_lightningLeft->setPosition(eng::Vec2(20, 640));
    m_lightningRight->setPosition(eng::Vec2(930, 640));
    // The genie's background clip under the held symbols, both under the board frame.
    m_clipLayer->ignoreAnchorPointForPosition(false);
    m_clipLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_clipLayer->setPosition(eng::Vec2(480, 320));
    // The three nodes share z-order 3, so the order of these calls makes the stack: clip, then
    // held symbols, then frame. Swapping two calls changes what covers what.
    getWheelLayer()->addChild(m_clipLayer.get(), 3);
    getWheelLayer()->reorderChild(getHeldLayer(), 3);
    getWheelLayer()->reorderChild(getFrame(), 3);
    return true;
}

void AladdinSlotsScene::addOverlayLayers() {
    m_lordLayer = boardLayer();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_dimLayer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kDimOpacity), win.width, win.height);
    // Added before the respin family's overlays, so the genie's layer comes earlier than theirs
    // among the scene's children, while the dim layer below is added after them.
    if (m_lordLayer) addChild(m_lordLayer.get());
    RespinSlotsScene::addOverlayLayers();
    if (m_dimLayer) {
        m_dimLayer->setVisible(false);
        addChild(m_dimLayer.get());
        // The pay table stays over the pick.
        reorderChild(getPaytableLayer(), 0);
    }
}

void AladdinSlotsScene::onAnswerTaken(const AladdinAPI& answer) {
    // Copied into the scene, since the pick reads the counts seconds after the answer has been
    // taken.
    m_freeSpinAmounts = answer.freeSpinAmounts();
}

void AladdinSlotsScene::onExit() {
    // The ids were gathered by lighting(), one for each flash; stopping them here keeps thunder
    // from playing on after the scene is left.
    for (unsigned int id : m_lightningSounds) sound()->stopSound(id);
    m_lightningSounds.clear();
    ClassicMachine::onExit();
}

eng::Vec2 AladdinSlotsScene::reelCentre(size_t reel) const {
    // Column positions are in the wheel layer's space. Callers that draw on the clip, lord or held
    // layer convert the world point back into that layer's own space. A reel out of range gives
    // the zero point.
    return reel < getColumns().size() ? getWheelLayer()->convertToWorldSpace(getColumns()[reel]->getPosition())
                                      : eng::Vec2();
}

// --- one spin

void AladdinSlotsScene::clearRespin() {
    // Undoes what enterRespin and the steps after it set up. The sounds are stopped before their
    // ids are dropped, as the ids are the handle for stopping them.
    for (unsigned int id : m_lightningSounds) sound()->stopSound(id);
    m_lightningSounds.clear();
    // enterRespin schedules the flashes as a repeating call; this ends it, and the loop below
    // halts a bolt caught in the middle of its fade.
    unschedule(&AladdinSlotsScene::lighting);
    for (eng::Sprite* lightning : {m_lightningLeft.get(), m_lightningRight.get()}) {
        lightning->stopAllActions();
        lightning->setVisible(false);
    }
    m_clipLayer->removeAllChildren();
    getHeldLayer()->removeAllChildren();
    m_lordLayer->removeAllChildren();
}

void AladdinSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    // A negative number means the notice names no reel to handle, and nothing is touched.
    if (landed < 0) return;
    // The lamps still swelling on reels landed before keep their cells hidden.
    for (eng::Node* playing : getStopAnimLayer()->getChildren())
        hideCell(static_cast<size_t>(playing->getTag() / 100), playing->getTag() % 100);
    const size_t n = static_cast<size_t>(landed);
    playLandingAnimation(n);
    const ScatterTally tally = scattersUpTo(n);
    // Reels count from 0 and the tally covers the reels up to this one. One lamp after reel 0, or
    // two after reel 1, sets the suspense; a single lamp after reel 1 does not.
    const bool suspense = (n == 0 && tally.count == 1) || (n == 1 && tally.count == 2);
    // The second argument is the zero-based rank of the newest lamp, so a second lamp passes 1; a
    // reel that landed without one passes -1.
    endLanding(n, tally.here ? tally.count - 1 : -1, suspense);
}

void AladdinSlotsScene::showLanded(const StepChain::Next& next) {
    // The first record is the one the reels landed on before any respin, so its lamps are the
    // cells whose animations may still stand over them; cells marked 1 stay hidden.
    const std::vector<std::vector<int> >& lamps = firstRecord().scatterMatrix;
    for (size_t reel = 0; reel < static_cast<size_t>(kReels); ++reel) {
        for (int row = 0; row < kRows; ++row) {
            if (cellOf(lamps, reel, static_cast<size_t>(row)) != 1) showCell(reel, row);
        }
    }
    startChain(false, next);
}

// --- the winning lines

void AladdinSlotsScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    // Brings back the cells that the previous line hid and clears its pictures, before this line
    // hides its own; in the other order the new cells would be shown again under their pulsing
    // copies.
    showGrid(last.matrix);
    getAnimLayer()->removeAllChildren();
    const Combination& line = last.combinations[index];
    setTip(line.lineNumber, line.win);
    const bool respun = m_spinState.records.size() >= 2;
    for (size_t reel = 0; reel < static_cast<size_t>(kReels); ++reel) {
        // lineChoose marks with 1 the reels that take part in the win, and winLine gives the row
        // the line crosses on each. Either list may be shorter than five; the missing reels are
        // passed over.
        if (reel >= line.winLine.size() || reel >= line.lineChoose.size() || line.lineChoose[reel] != 1) continue;
        const int row = line.winLine[reel];
        if (row < 0 || row >= kRows) continue;
        const eng::Vec2 at = cellPosition(reel, row);
        hideCell(reel, row);
        // The genie stands over his reel: its cells show only their frames.
        if (!(respun && reel == 0)) {
            const int id = cellOf(last.matrix, reel, static_cast<size_t>(row));
            const SlotsTheme& t = theme();
            if (id == 9) {
                // The three counts are frames per sheet; pulsingAnimation spreads them over one
                // second, so symbols of different sheets pulse in step with each other and with
                // the plain pictures below.
                pulsingAnimation(getAnimLayer(), t.framePattern("item_9_anim"), 12, at);
            } else if (id == 10) {
                pulsingAnimation(getAnimLayer(), t.framePattern("item_10_anim"), 13, at);
            } else if (id == AladdinTheme::kLord) {
                pulsingAnimation(getAnimLayer(), t.framePattern("item_lord_anim"), 15, at);
            } else {
                // An id without an entry in the item map gets an empty sprite, so the position and
                // the pulse still have a node to work on.
                const auto symbol = getItemMap().find(id);
                eng::Sprite* picture = symbol != getItemMap().end()
                                           ? eng::Sprite::createWithSpriteFrameName(symbol->second.imgName)
                                           : eng::Sprite::create();
                picture->setPosition(at);
                getAnimLayer()->addChild(picture);
                picture->runAction(forever(eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale),
                                                                 eng::ScaleTo::create(kPulseSeconds, 1.0f))));
            }
        }
        showSelectFrame(at);
    }
}

// --- the respins

void AladdinSlotsScene::openRespin() {
    vibrate("Genie");
    const std::string pattern = theme().framePattern("item_lord_anim");
    // Every cell of the genie's reel, whatever it shows.
    for (int row = 0; row < kRows; ++row) pulsingAnimation(getAnimLayer(), pattern, 15, cellPosition(0, row));
    sound()->playSound(getResPath("sound/aladdin_win_lord").c_str(), false);
    // The four pulsing cells stay on the effect layer through this wait and the entrance, until
    // lordAppear clears it.
    runAction(after(kOpeningSeconds, [this] { enterRespin(); }));
}

void AladdinSlotsScene::enterRespin() {
    sound()->playSound(getResPath("sound/aladdin_lord_appear").c_str(), false);
    schedule(&AladdinSlotsScene::lighting, kLightingSeconds);
    // The clip is placed around reel 0's centre in the clip layer's space: 87 to either side, 229
    // below and 473 - 229 = 244 above. The background inside it is cut off at these edges.
    const eng::Vec2 p = m_clipLayer->convertToNodeSpace(reelCentre(0));
    eng::ClipNode* clip = eng::ClipNode::createWithRect(
        eng::Rect(p.x - kClipWidth / 2, p.y - kClipBelow, kClipWidth, kClipHeight));
    if (clip) {
        m_clipLayer->addChild(clip);
        const std::string background = theme().framePattern("lord_bg_anim");
        eng::Sprite* behind = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(background, 0));
        behind->setPosition(p);
        clip->addChild(behind);
        behind->runAction(frames(background, 12, kGenieFrameTime));
    }
    const std::string appear = theme().framePattern("lord_appear_anim");
    eng::Sprite* entrance = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(appear, 0));
    entrance->setPosition(reelCentre(0));
    getAnimLayer()->addChild(entrance);
    // The entrance runs 12 frames of 0.02 s, as long as the background behind it, and lordAppear
    // follows when its last frame has ended.
    entrance->runAction(eng::Sequence::create(frames(appear, 12, kGenieFrameTime),
                                              eng::CallFunc::create([this] { lordAppear(); })));
}

void AladdinSlotsScene::lordAppear() {
    // This is reached from a running action, which may end while the scene is already on its way
    // out; nothing new is started then.
    if (isLeaving()) return;
    getAnimLayer()->removeAllChildren();
    eng::Sprite* genie = eng::Sprite::createWithSpriteFrameName(theme().frame("lord"));
    genie->setPosition(reelCentre(0));
    // He starts a little small and grows to full size in half a second, after which lordHoverAnim
    // takes over.
    genie->setScale(0.84f);
    getAnimLayer()->addChild(genie);
    genie->runAction(eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, 1.0f),
                                           eng::CallFunc::create([this] { lordHoverAnim(); })));
}

void AladdinSlotsScene::lordHoverAnim() {
    if (isLeaving()) return;
    // The genie moves from the effect layer to a layer of his own. animLine empties the effect
    // layer for each line it shows, and would take him away with it.
    getAnimLayer()->removeAllChildren();
    m_lordLayer->removeAllChildren();
    eng::Sprite* genie = eng::Sprite::createWithSpriteFrameName(theme().frame("lord"));
    genie->setPosition(m_lordLayer->convertToNodeSpace(reelCentre(0)));
    m_lordLayer->addChild(genie);
    // The two moves cancel out, so he returns to the same height after each two-second round and
    // does not drift.
    genie->runAction(forever(eng::Sequence::create(eng::MoveBy::create(1.0f, eng::Vec2(0, kHover)),
                                                   eng::MoveBy::create(1.0f, eng::Vec2(0, -kHover)))));
    // The held symbols are drawn one second before the beams, so they already cover their cells
    // when respinAnim sets the reels going.
    drawHeldSymbols(respinIndex());
    runAction(after(1.0f, [this] { respinAnim(); }));
}

void AladdinSlotsScene::drawHeldSymbols(int index) {
    // An index outside the answer's records draws nothing.
    if (index < 0 || static_cast<size_t>(index) >= m_spinState.records.size()) return;
    const std::vector<std::vector<int> >& matrix = m_spinState.records[static_cast<size_t>(index)].matrix;
    // Starts at reel 1 because the genie stands over reel 0, which does not respin. The second
    // bound keeps a wider matrix from reaching past the five reels.
    for (size_t reel = 1; reel < matrix.size() && reel < static_cast<size_t>(kReels); ++reel) {
        for (int row = 0; row < kRows; ++row) {
            const int id = cellOf(matrix, reel, static_cast<size_t>(row));
            if (id == AladdinTheme::kLord || id == AladdinTheme::kWild)
                drawHeldSymbol(getHeldLayer(), cellPosition(reel, row), id);
        }
    }
}

void AladdinSlotsScene::respinAnim() {
    const std::string beam = theme().framePattern("lord_light_anim");
    // Beam i waits 0.2 s times i and plays for 0.6 s: reel 1 starts at 0.2 s, and reel 4 starts at
    // 0.8 s and ends at 1.4 s.
    for (size_t i = 1; i < static_cast<size_t>(kReels); ++i) {
        const eng::Vec2 centre = reelCentre(i);
        eng::Sprite* marker = eng::Sprite::create();
        marker->setPosition(getHeldLayer()->convertToNodeSpace(eng::Vec2(centre.x, centre.y - kBeamDrop)));
        getHeldLayer()->addChild(marker, 5);
        std::vector<eng::FiniteTimeAction*> steps{
            eng::DelayTime::create(kBeamStep * static_cast<float>(i)),
            eng::CallFunc::create([this] { playLightSound(); }), frames(beam, kBeamFrames, kGenieFrameTime)};
        // The last beam alone carries the respin, so the reels start once, after the other three
        // have finished. Giving it to each marker would start four respins.
        if (i + 1 == static_cast<size_t>(kReels)) steps.push_back(eng::CallFunc::create([this] {
            if (!isLeaving()) respin();
        }));
        steps.push_back(eng::RemoveSelf::create());
        marker->runAction(eng::Sequence::create(steps));
    }
}

void AladdinSlotsScene::playLightSound() {
    sound()->playSound(getResPath("sound/aladdin_light").c_str(), false);
}

void AladdinSlotsScene::respinReelLanded(size_t wheel) {
    RespinSlotsScene::respinReelLanded(wheel);
    vibrate("SlotBounce");
}

void AladdinSlotsScene::respinLanded(int index) {
    // Redrawn from the record that just landed, so new lords and wilds join the held ones; without
    // the clearing, those held before would be drawn twice.
    getHeldLayer()->removeAllChildren();
    drawHeldSymbols(index);
}

void AladdinSlotsScene::lighting(float) {
    const std::string name = "sound/lightning_" + std::to_string(Util::randNum() % 3);
    // The id is kept so that clearRespin or onExit can cut the sound short.
    m_lightningSounds.push_back(sound()->playSound(getResPath(name).c_str(), false));
    // Two random bits, one for each bolt, so none, one or both may flash in a tick.
    const unsigned flash = Util::randNum() & 3;
    // A remainder of 0 gives 0.5 s and one of 9 gives 1.4 s. The bolt fades in and out over this
    // time each, so a flash can last 2.8 s.
    const float fade = static_cast<float>(Util::randNum() % 10 + 5) / 10.0f;
    // Starting at 55 keeps the tint from turning the background black.
    const auto channel = [] { return static_cast<unsigned char>(55 + Util::randNum() % 200); };
    const unsigned char red = channel();
    const unsigned char green = channel();
    const unsigned char blue = channel();
    getBg()->setColor(eng::Color3B(red, green, blue));
    m_lightningRight->setScale(1.0f);
    m_lightningLeft->setScale(1.0f);
    // 1 the right, 2 the left, 3 both, 0 none.
    for (eng::Sprite* lightning : {m_lightningRight.get(), m_lightningLeft.get()}) {
        const bool flashes = lightning == m_lightningRight.get() ? (flash & 1) != 0 : (flash & 2) != 0;
        if (!flashes) continue;
        const char* file = (Util::randNum() & 1) != 0 ? "lightning_left.png" : "lightning_right.png";
        // The sprite is initialised anew with a picture drawn at random, which is why the blending
        // follows here and the anchors and positions after the loop.
        if (!lightning->initWithFile(getResPath(file))) eng::log("aladdin: no lightning picture %s", file);
        lightning->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
        lightning->setVisible(true);
        lightning->setOpacity(0);
        // Remainders 0 to 29 give scales from 1.0 to 3.9; a negative x scale of the same size
        // mirrors the bolt.
        const float scale = static_cast<float>(Util::randNum() % 30) / 10.0f + 1;
        lightning->setScale(scale);
        lightning->setScaleX((Util::randNum() & 1) != 0 ? scale : -scale);
        // Flashes come once a second but may last longer, so a fade still running from an earlier
        // tick is ended before the new one starts.
        lightning->stopAllActions();
        lightning->runAction(eng::Sequence::create(eng::FadeIn::create(fade), eng::FadeOut::create(fade)));
    }
    m_lightningLeft->setAnchorPoint(eng::Vec2(0.5f, 1));
    m_lightningLeft->setPosition(eng::Vec2(20, 640));
    m_lightningRight->setAnchorPoint(eng::Vec2(0.5f, 1));
    m_lightningRight->setPosition(eng::Vec2(930, 640));
}

// --- the lamp pick

void AladdinSlotsScene::lampPick(const StepChain::Next& next) {
    // Without free spins won the step passes straight on, and no pick is shown.
    if (!m_spinState.winFree && !m_spinState.winMoreFree) {
        next();
        return;
    }
    // The chain pauses here until the player taps a lamp, so its continuation is kept in a member;
    // onScatterChoosed takes it out again.
    m_pickNext = next;
    getStopAnimLayer()->removeAllChildren();
    const SlotsTheme& t = theme();
    // The last record marks the winning lamps with 1. Their cells are hidden under animated copies
    // until showChooseScatter shows the reels' items again.
    const std::vector<std::vector<int> >& chosen = lastRecord().scatterChoose;
    for (size_t reel = 0; reel < static_cast<size_t>(kReels); ++reel) {
        for (int row = 0; row < kRows; ++row) {
            if (cellOf(chosen, reel, static_cast<size_t>(row)) != 1) continue;
            const eng::Vec2 at = cellPosition(reel, row);
            eng::Sprite* lamp = eng::Sprite::createWithSpriteFrameName(t.frame("item_scatter"));
            lamp->setPosition(at);
            getAnimLayer()->addChild(lamp);
            lamp->runAction(forever(frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 0.1f)));
            hideCell(reel, row);
            showSelectFrame(at);
        }
    }
    // winFree is asked first, so an answer with both flags takes the sound and the three-second
    // wait.
    if (m_spinState.winFree) {
        sound()->playSound("sound/free_spin_dang", false);
        runAction(after(kPickAfterFreeSpins, [this] { showChooseScatter(); }));
    } else {
        runAction(after(kPickAfterMoreFreeSpins, [this] { showChooseScatter(); }));
    }
}

std::vector<float> AladdinSlotsScene::lampPlaces(const std::vector<size_t>& reels, float width) {
    std::vector<float> places;
    bool onCanvas = true;
    for (size_t reel : reels) {
        // Reel 1 stands in the middle: on a width of 960, reels 0, 1 and 2 give 180, 480 and 780,
        // while reel 3 gives 1080 and sets off the second layout.
        const float x = width / 2 - kLampStep + kLampStep * static_cast<float>(reel);
        onCanvas = onCanvas && x >= 0 && x <= width;
        places.push_back(x);
    }
    if (onCanvas) return places;
    // A lamp of the fourth or fifth reel would stand off the window: the row is laid anew.
    const size_t n = reels.size();
    // On a width of 960, three lamps keep the step of 300 and stand at 180, 480 and 780; five take
    // 800 / 4 = 200 and stand from 80 to 880. A single lamp skips the division by zero and stands
    // in the middle.
    const float step = n > 1 ? std::min(kLampStep, kLampRow / static_cast<float>(n - 1)) : kLampStep;
    for (size_t k = 0; k < n; ++k)
        places[k] = width / 2 + step * (static_cast<float>(k) - static_cast<float>(n - 1) / 2);
    return places;
}

void AladdinSlotsScene::showChooseScatter() {
    vibrate("Aladdin_Aladdin or 3 lamps Exist");
    // Taps are ignored until the lamps' glow has run, 0.3 s in and 0.3 s out, by which time their
    // 0.5 s move is over.
    m_canChooseScatter = false;
    for (SlotsColumn* reel : getColumns()) reel->showAllItem();
    getAnimLayer()->removeAllChildren();
    // The dim layer is reused from pick to pick: the old title, lamps and numbers are removed and
    // its actions stopped before it fades in from nothing.
    m_dimLayer->removeAllChildren();
    m_dimLayer->stopAllActions();
    m_dimLayer->setVisible(true);
    m_dimLayer->setOpacity(0);
    m_dimLayer->runAction(eng::FadeTo::create(1.0f, kDimOpacity));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameName("choose_one_lamp_title.png");
    title->setPosition(eng::Vec2(win.width / 2, win.height / 2 + kLampTitleRise));
    m_dimLayer->addChild(title, 0, kTitleTag);

    m_lamps.clear();
    // `reels`, `cells` and `places` run in parallel: index k is the same lamp in each, so what is
    // added to one must be added to the others.
    std::vector<size_t> reels;
    std::vector<eng::Vec2> cells;
    const std::vector<std::vector<int> >& chosen = lastRecord().scatterChoose;
    for (size_t reel = 0; reel < static_cast<size_t>(kReels); ++reel) {
        for (int row = 0; row < kRows; ++row) {
            if (cellOf(chosen, reel, static_cast<size_t>(row)) != 1) continue;
            reels.push_back(reel);
            cells.push_back(cellPosition(reel, row));
        }
    }
    const std::vector<float> places = lampPlaces(reels, win.width);
    const std::string lampFrame = theme().frame("lamp");
    for (size_t k = 0; k < reels.size(); ++k) {
        ZQButton* lamp = ZQButton::create(lampFrame.c_str(), true);
        if (!lamp) continue;
        lamp->addTargetWithActionForControlEvents(this, &AladdinSlotsScene::onScatterChoosed,
                                                  eng::ControlEvent::TouchDown);
        lamp->setPosition(cells[k]);
        m_dimLayer->addChild(lamp, 1);
        m_lamps.emplace_back(lamp);
        // The delay sits inside the bobbing loop, so it adds to each round: a lamp of reel 2
        // repeats every 1.2 s and one of reel 0 every second, and the lamps sway out of step.
        const float delay = 0.1f * static_cast<float>(reels[k]);
        lamp->runAction(eng::Sequence::create(
            eng::MoveTo::create(kLampMoveSeconds, eng::Vec2(places[k], win.height / 2)),
            eng::CallFuncWithNode::create([delay](eng::Node* node) {
                node->runAction(forever(eng::Sequence::create(
                    {eng::DelayTime::create(delay), eng::MoveBy::create(0.5f, eng::Vec2(0, kLampBob)),
                     eng::MoveBy::create(0.5f, eng::Vec2(0, -kLampBob))})));
            })));
        eng::Sprite* glow = eng::Sprite::createWithSpriteFrameName(lampFrame);
        const eng::Size size = lamp->getContentSize();
        glow->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        glow->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
        glow->setOpacity(0);
        lamp->addChild(glow);
        glow->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::ScaleTo::create(kLampGlowSeconds, 1.2f), eng::FadeIn::create(kLampGlowSeconds)}),
             eng::FadeOut::create(kLampGlowSeconds), eng::CallFunc::create([this] { setCanChooseScatter(); }),
             eng::RemoveSelf::create()}));
    }
}

void AladdinSlotsScene::onScatterChoosed(eng::Ref* sender) {
    // The flag is dropped by the first tap, so a second one, on the same lamp or another, cannot
    // award again.
    if (!m_canChooseScatter || isLeaving()) return;
    m_canChooseScatter = false;
    sound()->playSound(getResPath("sound/aladdin_scatter_choose").c_str(), false);
    for (const eng::RefPtr<ZQButton>& lamp : m_lamps) lamp->setEnabled(false);
    if (eng::Node* title = m_dimLayer->getChildByTag(kTitleTag)) title->runAction(eng::FadeOut::create(1.0f));

    // The count was settled by the server's record; whichever lamp is tapped shows it. With 5, 10
    // and 15 on offer and 10 won, the others are 5 and 15, dealt to the untapped lamps in pick
    // order.
    const int won = lastRecord().winFreeCount;
    std::vector<int> others;
    for (int amount : m_freeSpinAmounts) {
        if (amount != won) others.push_back(amount);
    }
    size_t nextOther = 0;
    const SlotsTheme& t = theme();
    for (const eng::RefPtr<ZQButton>& lamp : m_lamps) {
        const bool tapped = lamp.get() == sender;
        const eng::Vec2 at = lamp->getPosition();
        // A lamp for which no other count is left shows none.
        int shown = 0;
        if (tapped) {
            shown = won;
            const std::string pot = "scatter_pot_anim_%d.png";
            eng::Sprite* smoke = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pot, 0));
            smoke->setPosition(at);
            m_dimLayer->addChild(smoke, 2);
            smoke->runAction(eng::Sequence::create(frames(pot, 20, 0.05f), eng::RemoveSelf::create()));
        } else if (nextOther < others.size()) {
            shown = others[nextOther++];
        }
        eng::log("%d", shown);
        // Number pictures are asked for these three counts alone; another count, or 0, shows no
        // number.
        if (shown == 5 || shown == 10 || shown == 15) {
            eng::Sprite* number = eng::Sprite::createWithSpriteFrameName(t.frame("free_num_" + std::to_string(shown)));
            number->setPosition(at);
            number->setScale(0.5f);
            if (!tapped) number->setOpacity(127);
            m_dimLayer->addChild(number, 2);
        }
        lamp->runAction(eng::FadeOut::create(1.0f));
    }
    // The pick stays readable for two seconds, then the layer hides and the award starts.
    m_dimLayer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kAwardAfterPick), eng::Hide::create(), eng::CallFunc::create([this] {
             if (isLeaving()) return;
             // The member is emptied before the call, so the continuation runs once and a later
             // pick can store its own. An empty one is replaced by a function that does nothing.
             const StepChain::Next next = std::exchange(m_pickNext, nullptr);
             awardFreeSpins(next ? next : [] {});
         })}));
}

// --- free spins

void AladdinSlotsScene::flip2FreeSpin() {
    vibrate("ScreenFlip");
    ClassicMachine::flip2FreeSpin();
}

void AladdinSlotsScene::flip2Normal() {
    vibrate("ScreenFlip");
    ClassicMachine::flip2Normal();
}

void AladdinSlotsScene::showNormal() {
    // The genie, his background and the held symbols belong to the respins, so they are gone
    // before the template shows the normal board.
    m_lordLayer->removeAllChildren();
    m_clipLayer->removeAllChildren();
    getHeldLayer()->removeAllChildren();
    ClassicMachine::showNormal();
}

std::vector<ClassicMachineScene::BackdropCell> AladdinSlotsScene::snapShotBackdrop() const {
    // One tile a reel behind its four cells, the middle reel's a little higher.
    std::vector<BackdropCell> cells;
    for (int reel = 0; reel < kReels; ++reel) {
        // Reels 0 to 4 are read without a check, so the theme's board must list five. Reel 2's
        // tile sits 10 higher than the rest.
        const Board::Reel& shown = theme().board.reels[static_cast<size_t>(reel)];
        cells.push_back({eng::Vec2(shown.position.x, reel == 2 ? 544.0f : 534.0f), shown.size});
    }
    return cells;
}
