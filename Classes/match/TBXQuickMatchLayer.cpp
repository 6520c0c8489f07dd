/*
 * Builds the sliding match panel and keeps it in step with the shared QuickMatchCenter state.
 * Polling is a chain: a scheduled call starts a request, and its end, good or bad, schedules the
 * next call. A decoded answer leads to updateInfo, which reads the shared state, corrects or
 * restarts the countdown, switches tabs when the phase changes and then refreshes the child
 * layers. When the countdown runs out, onTimesUp asks at once without waiting for the scheduled
 * poll.
 */
#include "match/TBXQuickMatchLayer.h"

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Log.h"
#include "base/Value.h"
#include "match/QuickMatchCenter.h"
#include "match/TournamentDialog.h"
#include "scene/actions/Actions.h"
#include "util/Util.h"

namespace {

// Whole seconds since the shared state's last answer arrived.
std::int64_t elapsedSince(const QuickMatchCenter& center) {
    // Both times are in milliseconds and the division drops the rest, so 2999 ms count as 2 s.
    return (Util::getCurrentTime() - center.receiveTime) / 1000;
}

// The chosen tab is the disabled one, so the light picture belongs to "disable"; being disabled
// also keeps it from being pressed again.
ZQButton* tab(const char* dark, const char* light) {
    eng::Dictionary* images = eng::Dictionary::create();
    images->set("normal", eng::String::create(dark));
    images->set("highlight", eng::String::create(dark));
    images->set("disable", eng::String::create(light));
    return ZQButton::create(images, true);
}

}  // namespace

TBXQuickMatchLayer* TBXQuickMatchLayer::create() {
    return eng::create<TBXQuickMatchLayer>();
}

bool TBXQuickMatchLayer::init() {
    if (!eng::Layer::init()) return false;
    // The sprites below are looked up by frame name, so the atlas is registered before they are
    // made.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile(kAtlas, kAtlasTexture);
    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("match_bg.png", eng::Size(kWidth, kHeight));
    addChild(background, -2);
    const eng::Size size = background->getContentSize();
    const float w = size.width;
    const float h = size.height;
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(eng::Vec2(w / 2, h / 2));
    // -1 stands for no tournament seen yet; updateInfo then accepts whatever id comes first
    // without treating it as a change.
    m_tourId = -1;
    m_matchType = tbx_match;

    // Touches on the panel stay on it, away from the machine below.
    ZQButton* blocker = ZQButton::create();
    if (!blocker) return false;
    blocker->setPreferredSize(size);
    blocker->setPosition(eng::Vec2(w / 2, h / 2));
    addChild(blocker, -1);

    const QuickMatchCenter* center = QuickMatchCenter::getInstance(m_matchType);
    m_matchStatus = center->matchStatus;
    std::int64_t left = 0;
    // The end and current times come from the same answer, so only their difference counts, less
    // the time since it arrived: end 1000, current 940 and 10 s elapsed leave 50 s. Outside the
    // two phases the countdown gets 0.
    if (m_matchStatus == QuickMatchCenter::kMatching) {
        left = center->endTime - center->currentTime - elapsedSince(*center);
    } else if (m_matchStatus == QuickMatchCenter::kFrozen) {
        left = center->frozenEndTime - center->currentTime - elapsedSince(*center);
    }
    // The casts cut the coordinates to whole points, so a width of 201 gives 100; the timer, state
    // layer, tabs and lists all hang from this x and y.
    const auto x = static_cast<float>(static_cast<int>(w / 2));
    const auto y = static_cast<float>(static_cast<int>(h - 65));
    m_timer = QuickTimer::create(left, this);
    if (!m_timer) return false;
    m_timer->setPosition(eng::Vec2(x, y));
    addChild(m_timer.get());

    m_stateLayer = MatchStateLayer::create(m_matchType);
    if (!m_stateLayer) return false;
    m_stateLayer->setPosition(eng::Vec2(x, y - 72));
    addChild(m_stateLayer.get());

    eng::Sprite* tabs = eng::Sprite::createWithSpriteFrameName("match_btn_bg.png");
    tabs->setPosition(eng::Vec2(x, y - 145));
    addChild(tabs);
    const eng::Size tabsSize = tabs->getContentSize();
    m_rankBtn = tab("rank_btn_dark.png", "rank_btn_light.png");
    m_topBtn = tab("top_btn_dark.png", "top_btn_light.png");
    if (!m_rankBtn || !m_topBtn) return false;
    m_rankBtn->setPosition(
        eng::Vec2(tabsSize.width / 2 - m_rankBtn->getContentSize().width / 2, tabsSize.height / 2));
    m_topBtn->setPosition(eng::Vec2(tabsSize.width / 2 + m_topBtn->getContentSize().width / 2, tabsSize.height / 2));
    m_rankBtn->addTargetWithActionForControlEvents(this, &TBXQuickMatchLayer::rankAction,
                                                   eng::ControlEvent::TouchUpInside);
    m_topBtn->addTargetWithActionForControlEvents(this, &TBXQuickMatchLayer::topAction,
                                                  eng::ControlEvent::TouchUpInside);
    tabs->addChild(m_rankBtn.get());
    tabs->addChild(m_topBtn.get());
    // The panel opens on the rank list, matching the top list hidden below.
    m_rankBtn->setEnabled(false);

    m_rankLayer = RankLayer::create(m_matchType);
    m_topLayer = TopLayer::create(m_matchType);
    if (!m_rankLayer || !m_topLayer) return false;
    m_rankLayer->setPosition(eng::Vec2(x, y - 371));
    m_topLayer->setPosition(eng::Vec2(x, y - 371));
    m_topLayer->setVisible(false);
    addChild(m_rankLayer.get());
    addChild(m_topLayer.get());

    m_openBtn = ZQButton::create("ui/open_arrow_btn.png", false);
    m_closeBtn = ZQButton::create("ui/close_arrow_btn.png", false);
    if (!m_openBtn || !m_closeBtn) return false;
    for (ZQButton* arrow : {m_openBtn.get(), m_closeBtn.get()}) {
        // Both arrows share one place, 25 points beyond the right edge, and only one of them is
        // visible at a time.
        arrow->setPosition(eng::Vec2(w + 25, h / 2));
        addChild(arrow, -1);
    }
    m_closeBtn->setVisible(false);
    m_openBtn->addTargetWithActionForControlEvents(this, &TBXQuickMatchLayer::showOut,
                                                   eng::ControlEvent::TouchUpInside);
    m_closeBtn->addTargetWithActionForControlEvents(this, &TBXQuickMatchLayer::hideIn,
                                                    eng::ControlEvent::TouchUpInside);
    return true;
}

TBXQuickMatchLayer::~TBXQuickMatchLayer() {
    eng::log("TBXQuickMatchLayer::~TBXQuickMatchLayer()");
}

void TBXQuickMatchLayer::onEnter() {
    eng::Layer::onEnter();
    // The countdown runs from the moment the panel is on the stage, where it is built.
    m_timer->start();
    scheduleOnce(&TBXQuickMatchLayer::getMatchInfo, kFirstPoll);
}

void TBXQuickMatchLayer::onExit() {
    // Removing the waiting poll and cancelling the running request together end the chain; doing
    // only one would leave the other half able to go on.
    unschedule(&TBXQuickMatchLayer::getMatchInfo);
    eng::FrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas);
    if (m_getMatchAPI) {
        eng::log("m_getMatchAPI->cancel()");
        m_getMatchAPI->cancel();
        m_getMatchAPI.reset();
    }
    eng::Layer::onExit();
}

void TBXQuickMatchLayer::showOut(eng::Ref*) {
    stopAllActions();
    m_openBtn->setVisible(false);
    m_closeBtn->setVisible(true);
    // The target is reckoned from m_rootPosition, the closed position, and not from where the
    // panel is now, so reversing a slide halfway still ends at the right place.
    runAction(eng::MoveTo::create(kSlide, m_rootPosition + eng::Vec2(getContentSize().width, 0)));
}

void TBXQuickMatchLayer::hideIn(eng::Ref*) {
    stopAllActions();
    m_openBtn->setVisible(true);
    m_closeBtn->setVisible(false);
    runAction(eng::MoveTo::create(kSlide, m_rootPosition));
}

void TBXQuickMatchLayer::rankAction(eng::Ref*) {
    eng::log("rankAction");
    m_rankBtn->setEnabled(false);
    m_topBtn->setEnabled(true);
    m_rankLayer->setVisible(true);
    m_topLayer->setVisible(false);
}

void TBXQuickMatchLayer::topAction(eng::Ref*) {
    eng::log("topAction");
    m_topBtn->setEnabled(false);
    m_rankBtn->setEnabled(true);
    m_rankLayer->setVisible(false);
    m_topLayer->setVisible(true);
}

void TBXQuickMatchLayer::getMatchInfo(float) {
    eng::log(" TBXQuickMatchLayer::getMatchInfo()");
    // A request still running is replaced, not joined by a second one; requestFinished and
    // requestFailed ignore one that is not current.
    if (m_getMatchAPI) m_getMatchAPI->cancel();
    m_getMatchAPI = GetMatchAPI::createTBXMatch(this);
    if (m_getMatchAPI) m_getMatchAPI->start();
}

void TBXQuickMatchLayer::onTimesUp() {
    // The waiting poll is removed first, otherwise it would fire during or after this request and
    // cut across the chain that pollLater resumes.
    unschedule(&TBXQuickMatchLayer::getMatchInfo);
    getMatchInfo();
}

void TBXQuickMatchLayer::pollLater() {
    eng::log("m_getMatchAPI=NULL");
    m_getMatchAPI.reset();
    scheduleOnce(&TBXQuickMatchLayer::getMatchInfo, kPollInterval);
}

void TBXQuickMatchLayer::requestFinished(ZQHTTPRequest* request) {
    eng::log("TBXQuickMatchLayer::requestFinished");
    if (!m_getMatchAPI || request != m_getMatchAPI.get()) return;
    if (m_getMatchAPI->isDecoded) {
        // Must come before pollLater, which releases the request. An answer that was not decoded
        // changes nothing on the panel, and polling goes on.
        updateInfo();
    } else {
        eng::log("getMatchNotSucceed");
    }
    pollLater();
}

void TBXQuickMatchLayer::requestFailed(ZQHTTPRequest* request) {
    eng::log("getMatchFailed");
    if (!m_getMatchAPI || request != m_getMatchAPI.get()) return;
    pollLater();
}

void TBXQuickMatchLayer::updateInfo() {
    const QuickMatchCenter* center = QuickMatchCenter::getInstance(m_matchType);
    std::int64_t target = 0;
    if (center->matchStatus == QuickMatchCenter::kMatching) {
        target = center->endTime;
    } else if (center->matchStatus == QuickMatchCenter::kFrozen) {
        target = center->frozenEndTime;
    } else {
        // In neither phase the panel stays as it is, m_matchStatus included, so the next real
        // phase is compared with the last one known.
        eng::log("No match yet");
        return;
    }
    // Same reckoning as in init, with kMargin added: end 1000, current 940 and nothing elapsed
    // give 60 plus the margin.
    const std::int64_t remaining = target - center->currentTime + kMargin - elapsedSince(*center);
    // The same status with another tournament id is also a new phase, as when the panel goes from
    // match 7 to match 8 without seeing the pause between them.
    const bool samePhase = center->matchStatus == m_matchStatus &&
                           (m_tourId == -1 || m_tourId == center->currentTourId);
    if (samePhase) {
        m_timer->fixTimer(remaining);
    } else {
        // Looks at the old status, so it must run before m_matchStatus is overwritten. Being
        // tested first, it also covers a jump from one match straight into the next: the result
        // and the top list appear. The rank list returns only when a match follows another state.
        if (m_matchStatus == QuickMatchCenter::kMatching) {
            if (TournamentDialog* result = TournamentDialog::create(tbx_match)) result->show();
            topAction();
        } else if (center->matchStatus == QuickMatchCenter::kMatching) {
            rankAction();
        }
        m_matchStatus = center->matchStatus;
        m_timer->resetTimer(remaining);
    }
    // Stored after the comparison above, which needs the previous id.
    m_tourId = center->currentTourId;
    m_stateLayer->updateInfo();
    m_rankLayer->updateInfo();
    m_topLayer->updateInfo();
}
