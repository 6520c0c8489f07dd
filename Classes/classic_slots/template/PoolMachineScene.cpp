/*
 * Keeps a row of pool signs in step with the server's values. The labels draw from m_pools, while
 * m_nextPools holds what a spin brought until followSpinPools copies it over and starts the count.
 * A bet choice takes a separate path: the request goes out, the labels are cleared under a lock,
 * and the answer passes through requestFinished, onPoolAnswer and onJPChangeOver, which redraws
 * and unlocks. Signs, labels and pools are matched by index in the order of the record's signs, so
 * putJackpot has to fill both lists before the other methods have anything to draw on.
 */
#include "classic_slots/template/PoolMachineScene.h"

#include <cmath>
#include <string>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "scene/actions/Actions.h"
#include "widgets/NumberLabel.h"
#include "widgets/NumberTo.h"

namespace {

// A pool as the labels show it: whole coins, the fraction dropped (a pool past the 64-bit range, or
// no number at all, shows 0).
std::int64_t shownValue(double pool) {
    // The test comes before the cast because converting a double that the integer type can't hold
    // is undefined; 9.2e18 lies just under the 64-bit limit of about 9.223e18. Within it, 1234.9
    // becomes 1234 and -3.7 becomes -3.
    if (!std::isfinite(pool) || std::fabs(pool) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(std::trunc(pool));
}

// A list shorter than the labels, or still empty before the first answer, reads as 0 here, so
// callers loop over the labels without checking the pools' length.
double poolAt(const std::vector<double>& pools, size_t index) {
    return index < pools.size() ? pools[index] : 0.0;
}

// The labels' pulse as a bet change clears them.
eng::FiniteTimeAction* pulse() {
    // Both scales are absolute, so a pulse begun on a label that was stopped halfway through
    // another still ends at normal size.
    return eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.5f), eng::ScaleTo::create(0.2f, 1.0f));
}

}  // namespace

PoolMachineScene::PoolMachineScene(const SlotsTheme& theme) : ClassicMachineScene(theme) {}

bool PoolMachineScene::putJackpot() {
    const SlotsTheme::JackpotPools& pools = theme().pools;
    for (const SlotsTheme::JackpotPools::Sign& place : pools.signs) {
        eng::Sprite* sign = eng::Sprite::createWithSpriteFrameName(place.frame);
        NumberLabel* label =
            NumberLabel::create(0, pools.font.c_str(), pools.fontSize, "", "", NumberFormatOriginal);
        // The pair is checked before either is attached, so a failing pair leaves nothing on the
        // board; the pairs built in earlier rounds stay there.
        if (!sign || !label) return false;
        sign->setPosition(place.position);
        getSlotsLayer()->addChild(sign);
        const eng::Size size = sign->getContentSize();
        label->setAnchorPoint(pools.labelAnchor);
        if (pools.labelLeftAligned) label->setHorizontalAlignment(eng::TextHAlignment::Left);
        label->setColor(pools.labelColour);
        // The label is a child of the sign, so its place counts from the sign's corner: a 120x40
        // sign with an offset of (0, -5) puts it at (60, 15).
        label->setPosition(eng::Vec2(size.width / 2, size.height / 2) + pools.labelOffset);
        sign->addChild(label);
        // Both lists grow together and in record order; flashSign relies on this when it uses one
        // index for m_signs and for the record's signs.
        m_signs.emplace_back(sign);
        m_labels.emplace_back(label);
    }
    return true;
}

void PoolMachineScene::loadJPPoolStart() {
    for (size_t i = 0; i < m_labels.size(); ++i) m_labels[i]->setNumber(shownValue(poolAt(m_pools, i)), false, 0);
}

void PoolMachineScene::clearJPPool() {
    for (const eng::RefPtr<NumberLabel>& label : m_labels) label->setString("--");
}

void PoolMachineScene::updateJPPoolTarget(float seconds, int sign) {
    for (size_t i = 0; i < m_labels.size(); ++i) {
        // The test for a negative sign has to come first: -1 cast to size_t is a huge number that
        // would match no label, where it should select them all.
        if (sign >= 0 && static_cast<size_t>(sign) != i) continue;
        // A count still running would go on writing its own numbers over the new one's, so it ends
        // first.
        m_labels[i]->stopAllActions();
        m_labels[i]->runAction(NumberTo::create(seconds, shownValue(poolAt(m_pools, i))));
    }
}

void PoolMachineScene::updateJPPoolTarget(float seconds, const std::string& type) {
    if (type == "ALL") {
        updateJPPoolTarget(seconds);
    } else if (const SlotsTheme::JackpotPools::Award* award = awardOf(type)) {
        updateJPPoolTarget(seconds, static_cast<int>(award->sign));
    }
}

// The result points into the record's own list and is not a copy. If two awards share a type, the
// first is found.
const SlotsTheme::JackpotPools::Award* PoolMachineScene::awardOf(const std::string& type) const {
    for (const SlotsTheme::JackpotPools::Award& award : theme().pools.awards) {
        if (award.type == type) return &award;
    }
    return nullptr;
}

void PoolMachineScene::flashSign(size_t sign, float scale, const std::function<void()>& first) {
    if (sign >= m_signs.size()) return;
    const SlotsTheme::JackpotPools::Sign& place = theme().pools.signs[sign];
    eng::Sprite* flash = eng::Sprite::createWithSpriteFrameName(place.frame);
    if (!flash) return;
    flash->setPosition(m_signs[sign]->getPosition());
    flash->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
    getSlotsLayer()->addChild(flash);
    std::vector<eng::FiniteTimeAction*> steps;
    // An empty function is left out of the sequence, since calling one would throw.
    if (first) steps.push_back(eng::CallFunc::create(first));
    steps.push_back(eng::Spawn::create(eng::ScaleTo::create(kFlashSeconds, scale), eng::FadeOut::create(kFlashSeconds)));
    // The flash is a separate sprite that no member holds, so it takes itself off the layer at the
    // end.
    steps.push_back(eng::RemoveSelf::create());
    flash->runAction(eng::Sequence::create(steps));
}

void PoolMachineScene::showJPPoolChange() {
    lockSpin();
    // Counts are stopped before the labels are cleared, or their next step would overwrite the
    // "--". The pulses start last because this stop would end them too.
    for (const eng::RefPtr<NumberLabel>& label : m_labels) label->stopAllActions();
    for (size_t i = 0; i < m_signs.size(); ++i) flashSign(i, kFlashScale);
    clearJPPool();
    for (const eng::RefPtr<NumberLabel>& label : m_labels) label->runAction(pulse());
}

void PoolMachineScene::onBetSelected(int bet) {
    ClassicMachineScene::onBetSelected(bet);
    // A record without signs has nothing to show, so it sends no pool request.
    if (m_signs.empty()) return;
    // Only the last choice's answer is shown: the request it replaces goes unanswered.
    cancelPoolRequest();
    m_poolAPI = createPoolAPI(bet);
    if (!m_poolAPI) {
        showConnectionErrorDialog();
        return;
    }
    m_poolAPI->start();
    // Hidden signs wait for the answer as they are: nothing to clear, nothing to hold.
    if (!poolsHidden()) showJPPoolChange();
}

void PoolMachineScene::setJackPotVisable(bool visible) {
    for (const eng::RefPtr<eng::Sprite>& sign : m_signs) sign->setVisible(visible);
}

bool PoolMachineScene::poolsHidden() const {
    return theme().pools.hiddenWithoutPools && m_pools.empty();
}

JackpotPoolAPI* PoolMachineScene::createPoolAPI(int bet) {
    return JackpotPoolAPI::create(this, m_gameInfo, theme(), bet);
}

void PoolMachineScene::onJPChangeOver() {
    if (theme().pools.hiddenWithoutPools) setJackPotVisable(!poolsHidden());
    loadJPPoolStart();
    unlockSpin(0);
}

void PoolMachineScene::followSpinPools(float seconds) {
    // The copy comes first because both the visibility and the count read m_pools. No resize is
    // needed: a label past the end of the list counts to 0.
    m_pools = m_nextPools;
    if (theme().pools.hiddenWithoutPools) setJackPotVisable(!poolsHidden());
    updateJPPoolTarget(seconds);
}

void PoolMachineScene::showJackPot(int kind, std::int64_t amount, const std::function<void()>& collected) {
    CollectionJackPotWinLayer* overlay = CollectionJackPotWinLayer::create();
    if (!overlay) {
        // With no overlay there is nothing to collect, so the callback runs at once and whatever
        // waits on it can go on.
        if (collected) collected();
        return;
    }
    // Kind 0 counts for 2 seconds and kind 2 for 2 x 1.5 + 2 = 5 seconds.
    const float seconds = static_cast<float>(kind) * kAwardSecondsPerKind + kAwardBaseSeconds;
    // The callback is captured by value because the caller's reference may be gone by the time the
    // overlay is collected. Leaving is tested at that moment, not now.
    overlay->showJackPot(kind, amount, seconds, eng::CallFunc::create([this, collected] {
                             if (!isLeaving() && collected) collected();
                         }));
}

void PoolMachineScene::requestFinished(ZQHTTPRequest* request) {
    if (m_poolAPI && request == m_poolAPI.get()) {
        // Released once this call returns.
        eng::RefPtr<JackpotPoolAPI> answer(m_poolAPI);
        // The member is emptied before the answer is applied, so no request counts as pending
        // meanwhile; the local reference keeps the object alive.
        m_poolAPI.reset();
        onPoolAnswer(answer.get());
        return;
    }
    ClassicMachineScene::requestFinished(request);
}

void PoolMachineScene::onPoolAnswer(JackpotPoolAPI* answer) {
    eng::log("hello");
    // An answer of another status has no pools: every sign shows 0, or hides.
    m_pools = answer->getPools();
    // With three signs, an answer of two pools gains a 0.0 and one of four loses its last. An
    // empty list stays empty for a record that hides its signs, because poolsHidden tests for
    // emptiness and would take a row of zeros for real pools.
    if (!m_pools.empty() || !theme().pools.hiddenWithoutPools) m_pools.resize(m_signs.size(), 0.0);
    onJPChangeOver();
}

void PoolMachineScene::requestFailed(ZQHTTPRequest* request) {
    if (m_poolAPI && request == m_poolAPI.get()) {
        // Only the held request is handled here; the failure of another one goes to the template.
        m_poolAPI.reset();
        showConnectionErrorDialog();
        return;
    }
    ClassicMachineScene::requestFailed(request);
}

void PoolMachineScene::cancelPoolRequest() {
    if (!m_poolAPI) return;
    m_poolAPI->cancel();
    m_poolAPI.reset();
}

void PoolMachineScene::startLeaving() {
    cancelPoolRequest();
    ClassicMachineScene::startLeaving();
}
