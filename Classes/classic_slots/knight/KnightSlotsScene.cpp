#include "classic_slots/knight/KnightSlotsScene.h"

#include <string>

#include "art/Sprite.h"
#include "base/Log.h"
#include "base/Value.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/knight/KnightTheme.h"

using namespace machine_scene;

namespace {

// The long wild's frames, its still picture being the first.
constexpr int kLongWildFrames = 17;
// A marked wild's frames when free spins are won.
constexpr int kWildFrames = 16;

}  // namespace

KnightSlotsScene::KnightSlotsScene() {
    addPart<TicketEvent>();
    // The held reels of the latest answer are drawn anew once the reels have landed.
    afterSpinChain().insertAfter("landing", "held reels", [this](const StepChain::Next& next) {
        drawLongWilds();
        next();
    });
}

bool KnightSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!initWithData(data, info)) return false;
    // Held reels of normal play are shown only after a spin of this visit has landed.
    const std::vector<SpinData>& records = spinState().records;
    if (!records.empty() && records.back().freeCount >= 1) drawLongWilds();
    return true;
}

void KnightSlotsScene::addOverlayLayers() {
    m_firstFlipLayer = eng::Layer::create();
    addChild(getStopAnimLayer());
    if (m_firstFlipLayer) addChild(m_firstFlipLayer.get());
    addChild(getAnimLayer(), 1);
    addChild(getPaytableLayer(), 1);
}

bool KnightSlotsScene::holdsSymbol(size_t reel, int id) const {
    for (int row = 0; row < theme().board.rows(static_cast<int>(reel)); ++row) {
        if (cellOf(firstRecord().matrix, reel, static_cast<size_t>(row)) == id) return true;
    }
    return false;
}

void KnightSlotsScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const size_t wheel = static_cast<size_t>(landed);
    const size_t n = static_cast<size_t>(theme().board.wheel(landed).reel);

    // Only the first two reels build suspense, read off the board the reels land on.
    const bool scatterFirst = holdsSymbol(0, KnightTheme::kScatter);
    const bool second = holdsSymbol(1, KnightTheme::kWild) || holdsSymbol(1, KnightTheme::kScatter);
    const int special = n == 0 && scatterFirst ? 0 : n == 1 && scatterFirst && second ? 1 : -1;
    endLanding(wheel, special, special >= 0);
}

eng::Sprite* KnightSlotsScene::longWildOver(int reel) const {
    if (reel < 1 || reel > theme().board.reelCount()) return nullptr;
    eng::Sprite* wild = eng::Sprite::createWithSpriteFrameName(
        eng::Animation::frameName(theme().framePattern("item_long_wild_anim"), 0));
    if (wild) wild->setPosition(cellPosition(static_cast<size_t>(reel - 1), 1));
    return wild;
}

void KnightSlotsScene::drawLongWilds() {
    getStopAnimLayer()->removeAllChildren();
    for (int reel : m_holdColumns) {
        if (eng::Sprite* wild = longWildOver(reel)) getStopAnimLayer()->addChild(wild);
    }
}

std::vector<eng::Sprite*> KnightSlotsScene::longWilds() const {
    std::vector<eng::Sprite*> out;
    const std::string frame = eng::Animation::frameName(theme().framePattern("item_long_wild_anim"), 0);
    for (eng::Node* child : getStopAnimLayer()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getResourceName() == frame) out.push_back(sprite);
    }
    return out;
}

void KnightSlotsScene::animLineCell(size_t reel, int row, int id, float dx) {
    // The first entry naming this reel decides; each entry looked at is logged.
    bool held = false;
    for (int h : m_holdColumns) {
        eng::log("m_holdColumns %d", h);
        if (static_cast<size_t>(h) == reel + 1) {
            held = true;
            break;
        }
    }
    if (!held) {
        ClassicMachineScene::animLineCell(reel, row, id, dx);
        return;
    }
    // The held reel lifts as one piece, centred on its middle cell whatever row the line takes.
    const std::string pattern = theme().framePattern("item_long_wild_anim");
    const std::string still = eng::Animation::frameName(pattern, 0);
    eng::Sprite* picture = liftCell(cellPosition(reel, 1), theme().board.cellSize(static_cast<int>(reel), 1),
                                    still, still, id != 0 && id == theme().lineRaised(), dx);
    picture->runAction(forever(frames(pattern, kLongWildFrames, 1.0f / kLongWildFrames)));
    hideCell(reel, row);
}

void KnightSlotsScene::markFreeSpinCell(size_t reel, int row) {
    const eng::Vec2 p = cellPosition(reel, row);
    // A marked wild animates over its hidden cell; other marked cells keep their symbol.
    if (cellOf(lastRecord().matrix, reel, static_cast<size_t>(row)) == KnightTheme::kWild) {
        hideCell(reel, row);
        looping(getAnimLayer(), theme().framePattern("item_wild_anim"), kWildFrames, 0.1f, p);
    }
    showSelectFrame(p);
}

void KnightSlotsScene::showNormal() {
    // The held reels end with the free spins.
    getStopAnimLayer()->removeAllChildren();
    ClassicMachineScene::showNormal();
}

eng::Node* KnightSlotsScene::createEnterNormalSnapShot(const eng::Color3B& colour) {
    eng::Node* shot = ClassicMachineScene::createEnterNormalSnapShot(colour);
    if (!shot) return shot;
    // Over the whole picture, whose coordinates are the board's as its cells' are.
    for (int reel : m_holdColumns) {
        eng::Sprite* wild = longWildOver(reel);
        if (!wild) continue;
        wild->setColor(colour);
        shot->addChild(wild, 3);
    }
    return shot;
}

void KnightSlotsScene::addFlipLayer(eng::Layer* flip, int) {
    // Where the board layer's own flip layer would stand.
    flip->setPosition(convertToNodeSpace(getSlotsLayer()->convertToWorldSpace(flip->getPosition())));
    addChild(flip);
    if (m_firstFlipLayer) {
        m_firstFlipLayer->removeFromParent();
        m_firstFlipLayer.reset();
    }
}
