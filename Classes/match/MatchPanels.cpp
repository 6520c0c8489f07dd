/*
 * Puts a machine scene's match widgets on the stage and keeps a counted reference to each. Every
 * put method stores its widget only after creation has succeeded, so one that could not be made
 * leaves its field null and does not stop the others. The scene itself is a plain pointer, since
 * it owns this part. Between startObserving and stopObserving two notifications act on the
 * leaderboard reference: one also removes the panel from the scene, the other just clears the
 * field.
 */
#include "match/MatchPanels.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

// Panels and strips lie above the board and the bottom bar.
constexpr int kPanelZ = 10;

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

MatchPanels* MatchPanels::create(eng::Node* scene) {
    return eng::create<MatchPanels>(scene);
}

bool MatchPanels::init(eng::Node* scene) {
    if (!scene) return false;
    m_scene = scene;
    return true;
}

void MatchPanels::startObserving() {
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &MatchPanels::onMatchDismissed, MatchLayer::kDismissed);
    notifier->addObserver(this, &MatchPanels::onMatchShouldDismiss, MatchMgr::kShouldDismiss);
}

void MatchPanels::stopObserving() {
    eng::Notifier::getInstance()->removeAllObservers(this);
}

void MatchPanels::put(const GameInfo& info) {
    const DataCenter* dc = Singleton<DataCenter>::getInstance();
    if (info.hasTournament) {
        putMatchLayer(info.gameId);
        putPromptBox(info.gameId);
    } else if (dc->tbxQuickMatchOn) {
        putQuickMatchLayer();
    }
    putWatcher(info);
}

void MatchPanels::putMatchLayer(int gameId) {
    MatchLayer* panel = MatchLayer::create(gameId);
    if (!panel) return;
    // Half the panel's width left of the scene's edge: a panel 400 wide gets x = -200. The same
    // point is handed over as its root position.
    const eng::Vec2 root(-panel->getContentSize().width / 2, winSize().height / 2);
    panel->setPosition(root);
    panel->setRootPosition(root);
    m_scene->addChild(panel, kPanelZ);
    m_matchLayer = panel;
}

void MatchPanels::putPromptBox(int gameId) {
    eng::log("this->m_gameInfo.gameId %d", gameId);
    PromptBox* strip = PromptBox::create(gameId);
    if (!strip) return;
    const eng::Size win = winSize();
    // PromptBox is anchored at its top middle, so a strip 150 high has its top 200 above the
    // window and its lower edge 50 above it. PromptBox::showPrompt slides it back to this same
    // point.
    strip->setPosition(eng::Vec2(win.width / 2, win.height + strip->getContentSize().height + 50));
    m_scene->addChild(strip, kPanelZ);
    m_promptBox = strip;
}

void MatchPanels::putQuickMatchLayer() {
    eng::log("putQuickMatchLayer");
    const eng::Size win = winSize();
    if (TBXQuickMatchLayer* panel = TBXQuickMatchLayer::create()) {
        const eng::Vec2 root(-panel->getContentSize().width / 2, win.height / 2);
        panel->setPosition(root);
        panel->setRootPosition(root);
        m_scene->addChild(panel, kPanelZ);
        m_quickMatchLayer = panel;
    }
    // Tested after the panel is put, so the strip needs both switches but not a successfully made
    // panel.
    if (!Singleton<DataCenter>::getInstance()->tbxQuickNotificationOn) return;
    if (Sunmarsh::SunmPromptBox* strip = Sunmarsh::SunmPromptBox::create(tbx_match)) {
        strip->setAnchorPoint(eng::Vec2(0.5f, 0));
        strip->setPosition(eng::Vec2(win.width / 2, win.height));
        m_scene->addChild(strip, 0);
        m_winnerStrip = strip;
    }
}

void MatchPanels::putWatcher(const GameInfo& info) {
    if (MatchMgr* watcher = MatchMgr::create(info)) {
        watcher->setVisible(false);
        m_scene->addChild(watcher);
        m_watcher = watcher;
    }
}

void MatchPanels::closeMatchLayer() {
    if (m_matchLayer) m_matchLayer->hideLayer();
}

void MatchPanels::dismissMatchLayer() {
    if (!m_matchLayer) return;
    // The field is cleared before the removal, so whatever runs during it already finds no panel;
    // the local reference keeps the object alive until removeFromParent has returned.
    eng::RefPtr<MatchLayer> panel = m_matchLayer;
    m_matchLayer.reset();
    panel->removeFromParent();
}

void MatchPanels::onMatchDismissed(eng::Ref*) {
    m_matchLayer.reset();
}

void MatchPanels::onMatchShouldDismiss(eng::Ref*) {
    dismissMatchLayer();
}
