/*
 * Keeps the scene's pools, draws their three displays and runs the collection event as a series of
 * timed stages. An answer's pools are stored at once, but the labels change only when the event
 * refreshes them, after the coins have landed. The event parks the chain's continuation in m_next,
 * because lights, flight and overlays each finish in a later callback. Whichever stage comes last
 * empties m_next before calling it, so the chain goes on once for each event.
 */
#include "classic_slots/wolf/WolfPools.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/records/SpinData.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "text/TextLabel.h"
#include "util/Singleton.h"
#include "util/Util.h"

using namespace machine_scene;

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
constexpr float kPoolFontSize = 30;
constexpr float kCountFontSize = 16;
const eng::Vec2 kPoolOffset(45, 8);
const eng::Vec2 kCountOffset(30, -17);
// The collection symbols' lights, and the coins' flight.
constexpr int kLightFrames = 20;
constexpr float kLightFrameTime = 0.1f;
// One full round of the lights: 20 frames of 0.1 seconds each.
constexpr float kLightSeconds = 2.0f;
constexpr float kFlightSeconds = 1.0f;
constexpr float kCoinScale = 0.2f;

// A display's background picture, its place and the colour of its coin label; the labels are
// placed relative to the background by the two offsets above.
struct Look {
    const char* stem;
    eng::Vec2 at;
    eng::Color3B colour;
};
// In the order the displays are built.
const Look kLooks[WolfPools::kPools] = {
    {"collection_major_bg", eng::Vec2(160, 610), eng::Color3B(35, 173, 255)},
    {"collection_mega_bg", eng::Vec2(480, 610), eng::Color3B(227, 255, 35)},
    {"collection_mini_bg", eng::Vec2(800, 610), eng::Color3B(19, 255, 0)},
};

// Pointers to one pool's members in the record, so that the same code can read and clear whichever
// pool it is given.
struct Fields {
    bool Collection3MInfo::*won;
    int Collection3MInfo::*count;
    int Collection3MInfo::*max;
    std::int64_t Collection3MInfo::*pool;
    int kind;
};
// The table is indexed by the Pool value, so its rows must keep the enum's order: major, mega,
// mini. The looks above depend on the same order.
const Fields& fieldsOf(WolfPools::Pool pool) {
    static const Fields fields[WolfPools::kPools] = {
        {&Collection3MInfo::winMajor, &Collection3MInfo::majorCount, &Collection3MInfo::majorMax,
         &Collection3MInfo::majorPool, WolfPools::kMajorKind},
        {&Collection3MInfo::winMega, &Collection3MInfo::megaCount, &Collection3MInfo::megaMax,
         &Collection3MInfo::megaPool, WolfPools::kMegaKind},
        {&Collection3MInfo::winMini, &Collection3MInfo::miniCount, &Collection3MInfo::miniMax,
         &Collection3MInfo::miniPool, WolfPools::kMiniKind},
    };
    return fields[pool];
}
// The order won pools are paid in.
const WolfPools::Pool kPayOrder[] = {WolfPools::Mini, WolfPools::Major, WolfPools::Mega};

// Each collection cell of the last record, reel by reel and row by row; a short collection matrix
// or one past the board marks no cell.
void eachCollectionCell(const SpinData& last, const SlotsTheme& theme, const std::function<void(size_t, int)>& cell) {
    const Board& board = theme.board;
    for (size_t reel = 0; reel < last.collectionMatrix.size(); ++reel) {
        for (size_t row = 0; row < last.collectionMatrix[reel].size(); ++row) {
            const int r = static_cast<int>(row);
            if (last.collectionMatrix[reel][row] == 1 && board.shows(static_cast<int>(reel), r)) cell(reel, r);
        }
    }
}

}  // namespace

WolfPools::WolfPools(Host& host) : ScenePart(host) {}

WolfPools::~WolfPools() = default;

void WolfPools::take(const Collection3MInfo& pools) {
    m_pools = pools;
    Singleton<DoubleDataCenter>::getInstance()->collection3MInfo = pools;
}

bool WolfPools::boardBuilt(const SlotsSceneData& /*handOver*/) {
    const SlotsTheme& theme = host().theme();
    // The set-up's pools go to the double-up data holder as they came.
    take(m_pools);
    for (int p = 0; p < kPools; ++p) {
        Display& d = m_displays[p];
        d.background = eng::Sprite::createWithSpriteFrameName(theme.frame(kLooks[p].stem));
        d.pool = eng::TextLabel::create("", kFont, kPoolFontSize);
        d.count = eng::TextLabel::create("", kFont, kCountFontSize);
        if (!d.background || !d.pool || !d.count) return false;
        d.background->setPosition(kLooks[p].at);
        d.pool->setPosition(kLooks[p].at + kPoolOffset);
        d.pool->setColor(kLooks[p].colour);
        d.count->setPosition(kLooks[p].at + kCountOffset);
        host().machineLayer()->addChild(d.background.get());
        host().machineLayer()->addChild(d.pool.get());
        host().machineLayer()->addChild(d.count.get());
    }
    refresh();
    return true;
}

// A stage that still calls back after the exit then finds no continuation and leaves the chain
// alone.
void WolfPools::onExit() {
    m_next = nullptr;
}

std::string WolfPools::poolText(Pool pool) const {
    return Util::formatNumber(m_pools.*fieldsOf(pool).pool);
}

std::string WolfPools::countText(Pool pool) const {
    // Two 32-bit numbers take at most 11 characters each, so with the separator and the terminator
    // 26 bytes are enough.
    char text[48];
    std::snprintf(text, sizeof text, "%d / % d", m_pools.*fieldsOf(pool).count, m_pools.*fieldsOf(pool).max);
    return text;
}

eng::Sprite* WolfPools::background(Pool pool) const {
    return m_displays[pool].background.get();
}

void WolfPools::show(Pool pool) {
    // The labels exist only once boardBuilt has made them; before that there is nothing to write.
    if (m_displays[pool].pool) m_displays[pool].pool->setString(poolText(pool));
    if (m_displays[pool].count) m_displays[pool].count->setString(countText(pool));
}

void WolfPools::refresh() {
    for (int p = 0; p < kPools; ++p) show(static_cast<Pool>(p));
}

// Keeps the continuation for the later stages. Without collection symbols it is called before this
// returns.
void WolfPools::checkCollection(const StepChain::Next& next) {
    m_next = next;
    // Win flags of an answer without collection symbols are not acted upon.
    if (host().lastRecord().collectionCount > 0) {
        selectCollectionAnim();
        return;
    }
    refresh();
    // The member is emptied before the call, so a continuation that leads back here can store a
    // new one without losing it.
    if (const StepChain::Next go = std::exchange(m_next, nullptr)) go();
}

void WolfPools::selectCollectionAnim() {
    sound()->playWinCollection();
    const SlotsTheme& theme = host().theme();
    eachCollectionCell(host().lastRecord(), theme, [&](size_t reel, int row) {
        const eng::Vec2 at = host().cellPosition(reel, row);
        looping(host().effectLayer(), theme.framePattern("collection_anim"), kLightFrames, kLightFrameTime, at);
        // The looping light stands in for the symbol, which stays hidden until the coins take off.
        host().hideCell(reel, row);
        host().showSelectFrame(at);
    });
    host().after(kLightSeconds, [this] { showCollectionAnim(); });
}

void WolfPools::showCollectionAnim() {
    // The lights loop without end, so they have to be removed here before the symbols are shown
    // again.
    host().effectLayer()->removeAllChildren();
    sound()->playCollectionFly();
    const std::string coin = host().theme().frame("coin");
    eachCollectionCell(host().lastRecord(), host().theme(), [&](size_t reel, int row) {
        host().showCell(reel, row);
        const eng::Vec2 from = host().cellPosition(reel, row);
        // Each collection cell sends one coin to every display, so 4 cells put 12 coins in the
        // air.
        for (const Display& d : m_displays) {
            eng::Sprite* flying = eng::Sprite::createWithSpriteFrameName(coin);
            flying->setPosition(from);
            host().effectLayer()->addChild(flying);
            // Background and coin have different parents, so the target goes through world space;
            // this relies on the effect layer's coordinates matching the world's.
            const eng::Vec2 to = d.background->getParent()->convertToWorldSpace(d.background->getPosition());
            // Moving and shrinking run together, then the coin removes itself; the timer below
            // waits for the same second.
            flying->runAction(eng::Sequence::create(
                eng::Spawn::create({eng::MoveTo::create(kFlightSeconds, to), eng::ScaleTo::create(kFlightSeconds, kCoinScale)}),
                eng::RemoveSelf::create()));
        }
    });
    host().after(kFlightSeconds, [this] { collectionAnimEnd(); });
}

void WolfPools::collectionAnimEnd() {
    // The displays take the delivered values first, so a won pool is seen in full before payFrom
    // sets it to zero.
    refresh();
    if (payFrom(0)) return;
    if (const StepChain::Next go = std::exchange(m_next, nullptr)) go();
}

void WolfPools::onCollectionOver() {
    // Mini, at index 0, can only be the first one paid, so the search starts behind it. With mini
    // and mega won, payFrom(0) pays mini, the first call here pays mega, and the second finds no
    // flag left and lets the chain go on.
    if (payFrom(1)) return;
    if (const StepChain::Next go = std::exchange(m_next, nullptr)) go();
}

bool WolfPools::payFrom(int from) {
    for (int i = from; i < static_cast<int>(std::size(kPayOrder)); ++i) {
        const Pool pool = kPayOrder[i];
        const Fields& f = fieldsOf(pool);
        if (!(m_pools.*f.won)) continue;
        // Read before the pool is cleared below, since the overlay has to show the amount won.
        const std::int64_t amount = m_pools.*f.pool;
        CollectionJackPotWinLayer* overlay = CollectionJackPotWinLayer::create();
        // The scene's copy shows the pool paid out; the double-up holder keeps it as delivered.
        m_pools.*f.won = false;
        m_pools.*f.pool = 0;
        m_pools.*f.count = 0;
        show(pool);
        // Without an overlay no collect callback would come, so the loop tries the next pool
        // instead of leaving the chain waiting.
        if (!overlay) continue;
        // The return right after this keeps it to one overlay at a time; its callback looks for
        // the next pool.
        overlay->showJackPot(f.kind, amount, kJackpotSeconds, eng::CallFunc::create([this] { onCollectionOver(); }));
        return true;
    }
    return false;
}
