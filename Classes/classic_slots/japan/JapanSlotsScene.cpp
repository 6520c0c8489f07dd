/*
 * Runs the Japan machine by changing single steps of the template's spin and after-spin chains.
 * Pools handed over with the scene, or else those of the first answer, fill the panel at `init`.
 * Each later answer is only stored, and the jackpot step shows it once the reels have landed.
 * `m_stopPressed` links the stop button to the landings and is cleared as the next spin's reels
 * start.
 */
#include "classic_slots/japan/JapanSlotsScene.h"

#include <string>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "ui/Particles.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"

using namespace machine_scene;

JapanSlotsScene::JapanSlotsScene() {
    // The flag is cleared before the reels start: left over from the last spin, it would make
    // `stopAfterLanding` return early and no landing would stop the next reel.
    spinSteps().replace("reels", [this](const StepChain::Next& next) {
        m_stopPressed = false;
        startReels(next);
    });
    afterSpinChain().insertAfter("collection", "jackpot", [this](const StepChain::Next& next) { checkJackPot(next); });
}

eng::Scene* JapanSlotsScene::scene(const SlotsSceneData& data, const GameInfo& info, const JackpotPool& pool) {
    eng::Scene* scene = eng::Scene::create();
    JapanSlotsScene* layer = eng::create<JapanSlotsScene>(data, info, pool);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Reads what `onDouble` stored in the shared holder, so the pools survive the scene change.
eng::Scene* JapanSlotsScene::sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info) {
    return scene(data, info, JackpotPool(Singleton<DoubleDataCenter>::getInstance()->pools));
}

bool JapanSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    eng::log("Japan init");
    if (!initWithData(data, info)) return false;
    // From here on `onAnswerTaken` treats an answer as a spin's; one taken earlier can only supply
    // the arrival pools.
    m_built = true;
    if (!putJackpot()) return false;
    setShownPools(m_arrivalPool.pools);
    if (m_arrivalPool.hasJackPool()) loadJPPoolStart();
    setJackPotVisable(m_arrivalPool.hasJackPool());
    playSakuraAnimation();
    return true;
}

// The pool and its flag are set before the shared `init` runs, because building the scene may take
// the history answer, which would otherwise replace the pool.
bool JapanSlotsScene::init(const SlotsSceneData& data, const GameInfo& info, const JackpotPool& pool) {
    m_arrivalPool = pool;
    m_poolHandedOver = true;
    return init(data, info);
}

void JapanSlotsScene::onAnswerTaken(const JapanAPI& answer) {
    if (!m_built) {
        if (!m_poolHandedOver) m_arrivalPool = answer.getPool();
        return;
    }
    // The panel keeps its values while the reels turn: the jackpot step shows these.
    takePools(answer.getPool().pools);
    // Both lists are replaced whole, so a jackpot of the spin before cannot be paid again.
    m_vecJackPotType = answer.getJackPotTypes();
    m_vecJackPotAward = answer.getJackPotAwards();
}

// Goes on with `next` once on each path: at once when the pools are hidden or the type has no
// award, else by handing it to `showJackPot`.
void JapanSlotsScene::checkJackPot(const StepChain::Next& next) {
    followSpinPools(kPoolCountSeconds);
    if (poolsHidden()) {
        next();
        return;
    }
    // The last record's jackpot counts, as its win does.
    const std::string type = m_vecJackPotType.empty() ? std::string() : m_vecJackPotType.back();
    const SlotsTheme::JackpotPools::Award* award = awardOf(type);
    if (!award) {
        next();
        return;
    }
    // An empty list gives an amount of 0, and `back()` is never called on it.
    const std::int64_t amount = m_vecJackPotAward.empty() ? 0 : m_vecJackPotAward.back();
    // The won pool's label reaches its value with the flash, the others keep counting.
    updateJPPoolTarget(kWonPoolCountSeconds, type);
    flashSign(award->sign, kFlashScale);
    sound()->playSound(getResPath("sound/japan_jackpot").c_str(), false);
    // The kind is copied out so that the delayed call holds a plain value and no pointer into the
    // theme.
    const int kind = award->kind;
    runAction(after(kAwardDelay, [this, kind, amount, next] { showJackPot(kind, amount, next); }));
}

// The petals start at the middle of the top edge, (480, 640) in a 960 x 640 window. Without the
// particle file the scene goes on with `m_petals` null.
void JapanSlotsScene::playSakuraAnimation() {
    m_petals = eng::Particles::create(getResPath("sakura.plist"));
    if (!m_petals) return;
    m_petals->setTextureFile(getResPath("sakura.png"));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_petals->setPosition(eng::Vec2(win.width / 2, win.height));
    addChild(m_petals.get(), kPetalsZOrder);
}

// --- the reels land

void JapanSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    // A negative index ends here, before the cast to `size_t` could turn it into a huge reel
    // number.
    if (landed < 0) return;
    const size_t n = static_cast<size_t>(landed);
    playLandingAnimation(n);
    // Scatters or not, the plain stop and no reel held back.
    endLanding(n, -1, false);
}

// Adds 0.1 s to the delay given, so 0 becomes 0.1. After a press of the stop button the reels are
// already being hurried and need no further order.
void JapanSlotsScene::stopAfterLanding(size_t n, float delay) {
    if (m_stopPressed) return;
    PoolMachineScene::stopAfterLanding(n, delay + kNextStopDelay);
}

void JapanSlotsScene::hurryWheels(float /*step*/) {
    PoolMachineScene::hurryWheels(0);
}

// The flag goes up before the template acts, so a landing caused by this stop already finds it
// set.
void JapanSlotsScene::onStop() {
    m_stopPressed = true;
    PoolMachineScene::onStop();
}

// The pools are stored first, because the template's step leads away from this scene.
void JapanSlotsScene::onDouble() {
    Singleton<DoubleDataCenter>::getInstance()->pools = shownPools();
    PoolMachineScene::onDouble();
}

// --- the win display

void JapanSlotsScene::playScatterAnimation(int row, int reel, bool once) {
    const SlotsTheme& t = theme();
    const std::string pattern = t.framePattern("item_scatter_anim");
    const eng::Vec2 at = cellPosition(static_cast<size_t>(reel), row);
    if (!once) {
        looping(getAnimLayer(), pattern, t.scatterAnimFrames, 0.1f, at, 5);
        return;
    }
    // The single run starts from the still picture and removes itself after its frames: 30 frames
    // at 0.1 s last 3 s.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(t.frame("item_scatter"));
    sprite->setPosition(at);
    getAnimLayer()->addChild(sprite, 5, kScatterOnceTag);
    sprite->runAction(eng::Sequence::create({frames(pattern, t.scatterAnimFrames, 0.1f), eng::RemoveSelf::create()}));
}

void JapanSlotsScene::markFreeSpinCell(size_t reel, int row) {
    playScatterAnimation(row, static_cast<int>(reel), true);
    hideCell(reel, row);
}

void JapanSlotsScene::showChosenCell(size_t reel, int row, int id) {
    const SlotsTheme& t = theme();
    const int r = static_cast<int>(reel);
    const eng::Vec2 at = cellPosition(reel, row);
    const eng::Size cell = t.board.cellSize(r, row);
    const auto symbol = getItemMap().find(id);
    // An id missing from the item map gives an empty name, and then no plain copy is made.
    const std::string pictureFrame = symbol != getItemMap().end() ? symbol->second.imgName : std::string();
    const AnimatedSymbol* animated = nullptr;
    for (const AnimatedSymbol& a : t.animatedSymbols) {
        // Entries with fewer than two frames count as still pictures. The loop has no break, so
        // the last match wins.
        if (a.id == id && a.frames >= 2) animated = &a;
    }
    // The plain copy first, beneath the lift's dark pieces.
    if (animated && !pictureFrame.empty()) {
        eng::Sprite* copy = eng::Sprite::createWithSpriteFrameName(pictureFrame, cell);
        const auto offset = t.copyOffsets.find(id);
        copy->setPosition(offset != t.copyOffsets.end() ? at + offset->second : at);
        getAnimLayer()->addChild(copy, 0);
    }
    const bool free = spinState().status == StatusFreeSpin;
    // The last argument runs 10, 5, 0, -5, -10 over reels 0 to 4, mirrored about the middle reel.
    eng::Sprite* picture = liftCell(at, cell, t.frame(free ? t.freeSpin.cellBackground : "item_bg"), pictureFrame,
                                    false, 10 - 5 * static_cast<float>(reel));
    if (animated) picture->runAction(forever(frames(t.framePattern(animated->stem), animated->frames, animated->frameTime)));
}
