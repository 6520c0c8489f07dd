/*
 * Runs the respins of a spin as a loop inside the after-spin chain. respinStep saves the chain's
 * continuation and opens the sequence; respinAnim leads to respin, which rolls the reels, and
 * their stop notices gather in onWheelReSpinStoped until onSlotsMachineReSpinStoped either
 * schedules the next show or calls the continuation. The chain stands still until then, so an
 * overridden show has to end in the call that follows it. m_respinIndex says which record is being
 * shown and m_respinLandedFor which landing has been handled, and both return to 0 for a new spin.
 */
#include "classic_slots/template/RespinSlotsScene.h"

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/WheelNotice.h"
#include "scene/actions/Actions.h"

using namespace machine_scene;

RespinSlotsScene::RespinSlotsScene(const SlotsTheme& theme) : ClassicMachineScene(theme) {
    // The respins land the reels on every record: one that did not fit would leave a reel blank.
    if (!theme.everyRecordFits)
        eng::log("%s: a respin machine's record should refuse answers with a record off its board",
                 theme.word.c_str());
    // Placed here, the step holds back whatever follows the landing until the last respin is over.
    afterSpinChain().insertAfter("landing", "respin",
                                 [this](const StepChain::Next& next) { respinStep(next); });
    spinSteps().replace("reels", [this](const StepChain::Next& next) { startRespinReels(next); });
}

void RespinSlotsScene::addOverlayLayers() {
    m_heldLayer = boardLayer();
    if (m_heldLayer) {
        // Centred at (480, 320), half of 960x640, the layer covers its parent from the origin, so
        // points in the two agree.
        m_heldLayer->ignoreAnchorPointForPosition(false);
        m_heldLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_heldLayer->setPosition(eng::Vec2(480, 320));
        getWheelLayer()->addChild(m_heldLayer.get(), 3);
        // The board frame stays over the held symbols.
        if (eng::Sprite* frame = getFrame()) getWheelLayer()->reorderChild(frame, 3);
        if (eng::Sprite* frame = getFrameFree()) getWheelLayer()->reorderChild(frame, 3);
    }
    ClassicMachineScene::addOverlayLayers();
}

void RespinSlotsScene::startRespinReels(const StepChain::Next& next) {
    // The previous spin's respins may have left their own callbacks on the reels. The normal ones
    // go back before the reels start, or this landing would be reported as a respin's.
    setWheelCallbacks();
    m_respinIndex = 0;
    m_respinLandedFor = 0;
    m_respun.clear();
    m_respinNext = nullptr;
    startReels(next);
}

void RespinSlotsScene::respinStep(const StepChain::Next& next) {
    m_respinIndex = 0;
    m_respinLandedFor = 0;
    // A single record, or none, needs no respin, so the chain goes straight on.
    if (m_spinState.records.size() < 2) {
        next();
        return;
    }
    // Saved before the opening, because the default shows run straight through to respin within
    // that call.
    m_respinNext = next;
    openRespin();
}

std::vector<size_t> RespinSlotsScene::reelsToRespin(int /*index*/) const {
    std::vector<size_t> reels;
    // Counting from 1 pins reel 0: five reels give 1, 2, 3 and 4.
    for (size_t i = 1; i < getColumns().size(); ++i) reels.push_back(i);
    return reels;
}

void RespinSlotsScene::respin() {
    // With three records, two calls raise the index to 1 and then 2; a further call does nothing.
    if (isLeaving() || m_respinIndex + 1 >= static_cast<int>(m_spinState.records.size())) return;
    ++m_respinIndex;
    const std::vector<std::vector<int> >& matrix =
        m_spinState.records[static_cast<size_t>(m_respinIndex)].matrix;
    const Board& board = theme().board;
    const std::vector<SlotsColumn*>& wheels = getColumns();
    m_respun.clear();
    for (size_t i : reelsToRespin(m_respinIndex)) {
        // A reel the board lacks is left out of m_respun too, since the landing check looks up
        // each entry among the columns.
        if (i >= wheels.size()) continue;
        m_respun.push_back(i);
        const int reel = board.wheel(static_cast<int>(i)).reel;
        const int wheel = static_cast<int>(i);
        wheels[i]->setStopedCallBack(eng::CallFuncWithObject::create(
            this, &RespinSlotsScene::onWheelReSpinStoped, WheelNotice::create(reel, wheel)));
        wheels[i]->setWillStopCallBack(eng::CallFuncWithObject::create(
            this, &RespinSlotsScene::onWheelReSpinWillStop, WheelNotice::create(reel, wheel)));
        wheels[i]->start();
        // The delay follows the reel's own index and not its place in the list: reel 1 is told to
        // stop after 1.2 seconds and reel 4 after 1.8, even if reel 4 rolls alone.
        wheels[i]->stop(wheelColumn(matrix, i), kRespinStopDelay + kRespinStopStep * static_cast<float>(i));
    }
    // A respin that starts no reel lands on the next frame, as if its reels had all reported.
    if (m_respun.empty()) runAction(after(0, [this] { onSlotsMachineReSpinStoped(); }));
}

void RespinSlotsScene::respinReelLanded(size_t /*wheel*/) {
    sound()->playRollStop();
}

void RespinSlotsScene::onWheelReSpinStoped(eng::Ref* notice) {
    if (isLeaving()) return;
    const auto* named = dynamic_cast<WheelNotice*>(notice);
    if (!named || named->wheel() < 0 || static_cast<size_t>(named->wheel()) >= getColumns().size()) return;
    respinReelLanded(static_cast<size_t>(named->wheel()));
    // The reel step above runs for each notice, but the respin lands only when no reel it started
    // is still rolling.
    for (size_t i : m_respun) {
        if (!getColumns()[i]->isStoped()) return;
    }
    onSlotsMachineReSpinStoped();
}

void RespinSlotsScene::onSlotsMachineReSpinStoped() {
    // Each respin lands once, however its reels' notices arrive.
    if (isLeaving() || m_respinIndex == 0 || m_respinLandedFor == m_respinIndex) return;
    m_respinLandedFor = m_respinIndex;
    const bool last = m_respinIndex + 1 >= static_cast<int>(m_spinState.records.size());
    if (last) {
        // The layer's actions stop before it is put back, or a movement still running could carry
        // it away again.
        getWheelLayer()->stopAllActions();
        getWheelLayer()->setPosition(eng::Vec2(480, 320));
    }
    respinLanded(m_respinIndex);
    if (!last) {
        runAction(after(respinPause(), [this] { respinAnim(); }));
        return;
    }
    m_spinState.quickStop = true;
    // The continuation is moved to a local and the member cleared before the call, so nothing set
    // by the steps that follow is wiped afterwards.
    const StepChain::Next next = m_respinNext;
    m_respinNext = nullptr;
    if (next) next();
}

void RespinSlotsScene::drawHeldSymbol(eng::Node* layer, const eng::Vec2& at, int id) {
    const auto symbol = getItemMap().find(id);
    if (!layer || symbol == getItemMap().end()) return;
    // The layer may be moved or scaled, so the world point is turned into its own coordinates
    // first.
    const eng::Vec2 place = layer->convertToNodeSpace(at);
    const int z = symbol->second.priority;
    eng::Sprite* held = eng::Sprite::createWithSpriteFrameName(symbol->second.imgName);
    held->setPosition(place);
    // This picture has no removal step and stays on the layer after its 0.6 second pulse, unlike
    // the glow below.
    layer->addChild(held, z);
    held->runAction(eng::Sequence::create(eng::ScaleTo::create(kHeldPulseSeconds, kHeldScale),
                                          eng::ScaleTo::create(kHeldPulseSeconds, 1.0f)));
    eng::Sprite* glow = eng::Sprite::createWithSpriteFrameName(symbol->second.imgName);
    glow->setPosition(place);
    glow->setColor(eng::Color3B(255, 255, 255));
    glow->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
    // The glow starts invisible so that it can fade in. It shares the picture's z and is added
    // after it, and removes itself after 0.6 seconds.
    glow->setOpacity(0);
    layer->addChild(glow, z);
    glow->runAction(
        eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(kHeldPulseSeconds, kHeldScale),
                                                   eng::FadeIn::create(kHeldPulseSeconds)}),
                               eng::FadeOut::create(kHeldPulseSeconds), eng::RemoveSelf::create()}));
}
