/*
 * Runs the sliding leaderboard panel: its widgets, its tabs, its requests and the two tables that
 * read from it. Opening the panel or switching the tab sends a board request; the answer lands in
 * requestFinished or requestFailed, which store or clear the board and then reload its table. The
 * tables hold no rows of their own but ask the panel for them, so a board and its table must
 * change together. m_tab picks the board and places shown, while m_loading locks the tab button
 * until the board request has ended. The jackpot and countdown labels are shared by both tabs.
 */
#include "match/MatchLayer.h"

#include "art/FrameCache.h"
#include "base/Log.h"
#include "match/MatchInfoNode.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr float kLabelSize = 30;
// As wide as a row and just under four rows of 52 high.
const eng::Size kTableSize(465, 206);

const std::string& playerId() {
    return Singleton<DataCenter>::getInstance()->playerId;
}

// The spinners' fade, stopped when a spinner shows again.
constexpr int kFadeTag = 0x7a11;

// Stops only the tagged fade, so the endless rotation goes on. A fade left running would pull the
// opacity back down to 0.
void showSpinner(eng::Sprite* spinner) {
    spinner->stopActionByTag(kFadeTag);
    spinner->setOpacity(255);
}

// The spinner stays in the panel at opacity 0, still turning, ready for showSpinner.
void fadeSpinner(eng::Sprite* spinner) {
    spinner->stopActionByTag(kFadeTag);
    eng::Action* fade = eng::FadeOut::create(MatchLayer::kSpinnerFade);
    fade->setTag(kFadeTag);
    spinner->runAction(fade);
}

// Reads the table's board again and shows its top, rank 1.
void reloadAtTop(eng::TableView* table) {
    // The reload comes first because the offset depends on the height of the new content.
    table->reloadData();
    table->setContentOffset(table->minContainerOffset());
}

// Does nothing for an empty pointer. Letting go of the request also means that a late answer from
// it no longer matches the member and is ignored.
template <class T>
void cancel(eng::RefPtr<T>& request) {
    if (!request) return;
    request->cancel();
    request.reset();
}

}  // namespace

MatchLayer* MatchLayer::create(int gameId) {
    return eng::create<MatchLayer>(gameId);
}

// Returns null on failure; init checks its four labels together after making them.
eng::TextLabel* MatchLayer::addLabel(const char* text, float size, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, size);
    if (!label) return nullptr;
    label->setPosition(at);
    addChild(label, 0);
    return label;
}

// Starts invisible with its rotation already running, one turn a second. From then on only the
// opacity changes.
eng::Sprite* MatchLayer::addSpinner(const eng::Vec2& at) {
    eng::Sprite* spinner = eng::Sprite::create("ui/loading.png");
    spinner->setOpacity(0);
    spinner->setPosition(at);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
    addChild(spinner, 1);
    return spinner;
}

// Both tables lie at the same spot and showTableView makes one of them visible. At z -1 they are
// behind the labels and the spinners.
eng::TableView* MatchLayer::addTable() {
    eng::TableView* table = eng::TableView::create(this, kTableSize);
    if (!table) return nullptr;
    table->setDirection(eng::ScrollView::Direction::Vertical);
    table->ignoreAnchorPointForPosition(false);
    table->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    table->setPosition(eng::Vec2(230, 212));
    addChild(table, -1);
    return table;
}

bool MatchLayer::init(int gameId) {
    // The frames must be registered before the sprites below are created by frame name.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/tournament.plist", "ui/tournament.pvr.ccz");
    // Set before the picture is loaded, because w and h below, and the positions worked out from
    // them, come from the content size.
    setPlaceholderSize(eng::Size(kWidth, kHeight));
    if (!eng::Sprite::initWithSpriteFrameName("tournament_cover.png")) return false;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("tournament_bg.png");
    background->setPosition(eng::Vec2(w / 2, h / 2 - 2));
    addChild(background, -1);

    // Covers the panel from its lower-left corner, so that touches on the open panel stay in it.
    m_blocker = ZQButton::create();
    if (!m_blocker) return false;
    m_blocker->setPreferredSize(eng::Size(w + 50, win.height + 50));
    const eng::Size blocked = m_blocker->getContentSize();
    m_blocker->setPosition(eng::Vec2(blocked.width / 2, blocked.height / 2));
    // A closed panel must let touches through to what lies under it. showLayer turns the blocker
    // on and hideLayer turns it off.
    m_blocker->setEnabled(false);
    addChild(m_blocker.get(), -1);

    const eng::Vec2 tabAt(w / 2 - 4, h - 101);
    m_globalImage = eng::Sprite::createWithSpriteFrameName("global_btn.png");
    m_globalImage->setPosition(tabAt);
    m_globalImage->setVisible(false);
    addChild(m_globalImage.get(), 1);
    m_satelliteImage = eng::Sprite::createWithSpriteFrameName("satellite_btn.png");
    m_satelliteImage->setPosition(tabAt);
    addChild(m_satelliteImage.get(), 1);
    // The button has no picture of its own; it lies over the two tab pictures, at z 2 and in their
    // place, and takes the touches.
    m_tabButton = ZQButton::create();
    if (!m_tabButton) return false;
    m_tabButton->setPreferredSize(m_globalImage->getContentSize());
    m_tabButton->setPosition(tabAt);
    m_tabButton->addTargetWithActionForControlEvents(this, &MatchLayer::changeMod,
                                                     eng::ControlEvent::TouchUpInside);
    addChild(m_tabButton.get(), 2);

    // Both buttons share one place past the panel's right edge, which is what keeps them reachable
    // when the panel is shut. Only one is visible and enabled at a time; showLayer and hideLayer
    // swap them.
    const eng::Vec2 buttonAt(w + 27, h / 2);
    m_showButton = ZQButton::create("show_btn.png", true);
    m_hideButton = ZQButton::create("hide_btn.png", true);
    if (!m_showButton || !m_hideButton) return false;
    m_showButton->setPosition(buttonAt);
    m_showButton->addTargetWithActionForControlEvents(this, &MatchLayer::showClick,
                                                      eng::ControlEvent::TouchUpInside);
    addChild(m_showButton.get(), -1);
    m_hideButton->setPosition(buttonAt);
    m_hideButton->setVisible(false);
    m_hideButton->setEnabled(false);
    m_hideButton->addTargetWithActionForControlEvents(this, &MatchLayer::hideClick,
                                                      eng::ControlEvent::TouchUpInside);
    addChild(m_hideButton.get(), -1);

    m_globalTable = addTable();
    m_satelliteTable = addTable();
    if (!m_globalTable || !m_satelliteTable) return false;
    m_satelliteTable->setVisible(false);
    // sendReq hides this notice and checkMatchFailInfo shows it.
    m_noMatchLabel = eng::TextLabel::create(kNoMatch, kFont, 50, eng::Size(400, 130),
                                            eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    if (!m_noMatchLabel) return false;
    m_noMatchLabel->setPosition(eng::Vec2(230, 192));
    addChild(m_noMatchLabel.get(), 0);

    m_countdownLabel = addLabel("--", kLabelSize, eng::Vec2(240, 455));
    m_jackpotLabel = addLabel("--", kLabelSize, eng::Vec2(240, 388));
    m_winningsLabel = addLabel("--", kLabelSize, eng::Vec2(135, 50));
    m_rankLabel = addLabel("--", kLabelSize, eng::Vec2(345, 50));
    if (!m_countdownLabel || !m_jackpotLabel || !m_winningsLabel || !m_rankLabel) return false;
    m_listSpinner = addSpinner(eng::Vec2(235, 225));
    m_rankSpinner = addSpinner(eng::Vec2(235, 50));

    // The tab has to be set before showTableView, which reads it to choose the table and the
    // places to show. No request is sent here.
    m_open = false;
    m_loading = false;
    m_dismissOnHide = false;
    m_tab = kGlobal;
    m_gameId = gameId;
    showTableView();
    return true;
}

void MatchLayer::cancelRequests() {
    cancel(m_globalRequest);
    cancel(m_satelliteRequest);
    cancel(m_rankRequest);
}

// The requests were created with this panel as their delegate, so none may stay out once it leaves
// the stage.
void MatchLayer::onExit() {
    cancelRequests();
    unschedule(&MatchLayer::updateCountdown);
    eng::Sprite::onExit();
}

void MatchLayer::showClick(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    showLayer();
}

void MatchLayer::hideClick(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    hideLayer();
}

// The early return keeps a second call from sending the requests again.
void MatchLayer::showLayer() {
    if (m_open) return;
    m_open = true;
    eng::log("showLayer");
    m_showButton->setVisible(false);
    m_showButton->setEnabled(false);
    m_hideButton->setVisible(true);
    m_hideButton->setEnabled(true);
    // Halts a closing slide that is still under way, so that two moves do not fight over the
    // position. The target is absolute, so the panel may turn round anywhere: with root x -470 and
    // width 470 it ends at x -6.
    stopAllActions();
    runAction(eng::MoveTo::create(
        kSlide, eng::Vec2(m_rootPosition.x + getContentSize().width - 6, m_rootPosition.y)));
    m_blocker->setEnabled(true);
    sendReq();
    sendRankReq();
}

// Requests already sent are left running, so an answer may still fill the closed panel.
void MatchLayer::hideLayer() {
    if (!m_open) return;
    m_open = false;
    eng::log("hideLayer");
    m_showButton->setVisible(true);
    m_showButton->setEnabled(true);
    m_hideButton->setVisible(false);
    m_hideButton->setEnabled(false);
    m_blocker->setEnabled(false);
    stopAllActions();
    eng::MoveTo* slide = eng::MoveTo::create(kSlide, m_rootPosition);
    if (!m_dismissOnHide) {
        runAction(slide);
        return;
    }
    // The fades last as long as the slide, and the sequence calls layerDismiss only after the
    // slide has ended.
    for (eng::Node* child : getChildren()) child->runAction(eng::FadeOut::create(kSlide));
    runAction(eng::Sequence::create(slide, eng::CallFunc::create(this, &MatchLayer::layerDismiss)));
}

// Posts first, because removal may release the last reference to the panel. Nothing may use its
// members after removeFromParent.
void MatchLayer::layerDismiss() {
    eng::Notifier::getInstance()->postNotification(kDismissed);
    removeFromParent();
}

// The lock matters because an answer writes the shared jackpot and countdown labels whichever tab
// is shown. A switch halfway would put one board's figures under the other tab. A refused tap
// makes no sound.
void MatchLayer::changeMod(eng::Ref*) {
    eng::log("changeMod");
    if (m_loading) return;
    SoundManager::getInstance()->playClick();
    if (m_tab == kSatellite) {
        toGlobal();
    } else {
        toSatellite();
    }
}

void MatchLayer::toSatellite() {
    eng::log("toSatellite");
    showTab(kSatellite);
}

void MatchLayer::toGlobal() {
    eng::log("toGlobal");
    showTab(kGlobal);
}

void MatchLayer::showTab(int tab) {
    // The tab picture shown names the other tab, the one the button turns to.
    m_globalImage->setVisible(tab == kSatellite);
    m_satelliteImage->setVisible(tab == kGlobal);
    // Must precede the two calls below, which both act on m_tab. Until the answer comes, the table
    // shows the rows kept from its last one.
    m_tab = tab;
    sendReq();
    showTableView();
}

// Asks for the board of the current tab and locks the tab button until the answer or failure
// arrives.
void MatchLayer::sendReq() {
    m_loading = true;
    m_noMatchLabel->setVisible(false);
    eng::log("%s  ,  %s", "current", m_tab == kGlobal ? "global" : "satellite");
    // The running countdown belongs to an earlier answer, perhaps the other tab's. The next
    // decoded board starts it again.
    unschedule(&MatchLayer::updateCountdown);
    const MatchInfo& board = m_tab == kGlobal ? m_global : m_satellite;
    // The spinner is for an empty list only; a board that already has rows is refreshed without
    // it.
    if (board.ranking.empty()) {
        showSpinner(m_listSpinner.get());
    }
    if (m_tab == kGlobal) {
        // Reopening the panel can get here while the earlier request is still out. Cancelling it
        // leaves at most one per board.
        cancel(m_globalRequest);
        m_globalRequest = MatchAPI::createCurrentGlobal(this, m_gameId);
        if (m_globalRequest) m_globalRequest->start();
    } else {
        cancel(m_satelliteRequest);
        m_satelliteRequest = MatchAPI::createCurrentSatellite(this, m_gameId, playerId());
        if (m_satelliteRequest) m_satelliteRequest->start();
    }
}

// One answer brings the player's places in both boards, so switching the tab needs only updateRank
// and no new request.
void MatchLayer::sendRankReq() {
    showSpinner(m_rankSpinner.get());
    cancel(m_rankRequest);
    m_rankRequest = GetRankAPI::create(this, m_gameId, playerId());
    if (m_rankRequest) m_rankRequest->start();
}

// The countdown goes back to "--" because its last text may belong to the other board. It stays so
// until the next tick.
void MatchLayer::showTableView() {
    updateRank();
    m_globalTable->setVisible(false);
    m_satelliteTable->setVisible(false);
    m_countdownLabel->setString("--");
    (m_tab == kGlobal ? m_globalTable : m_satelliteTable)->setVisible(true);
}

// Rank 0, the value before any answer, is shown as "--", and 12 as "#12". The winnings are written
// in either case.
void MatchLayer::updateRank() {
    const int rank = m_tab == kGlobal ? m_globalRank.rank : m_satelliteRank.rank;
    const std::int64_t winnings =
        m_tab == kGlobal ? m_globalRank.totalWinnings : m_satelliteRank.totalWinnings;
    m_rankLabel->setString(rank > 0 ? "#" + std::to_string(rank) : std::string("--"));
    m_winningsLabel->setString("$ " + Util::formatCoins(winnings));
}

// The notice is the same whatever the refusal's code or message, so the argument is not used. The
// tables are hidden because they would lie under the text.
void MatchLayer::checkMatchFailInfo(const MatchFailInfo&) {
    m_noMatchLabel->setVisible(true);
    m_globalTable->setVisible(false);
    m_satelliteTable->setVisible(false);
}

// Counts on from the server's own time, so the device clock plays no part. With end 1000 and
// server time 940, the first tick shows 59 seconds.
void MatchLayer::updateCountdown(float) {
    ++m_countdownNow;
    m_countdownLabel->setString(Util::formatTimeWithDay(m_countdownEnd - m_countdownNow));
}

// Tells the requests apart by pointer. An answer that arrives but was not decoded also comes here;
// for a board that means a refusal, while for the places the old values stay.
void MatchLayer::requestFinished(ZQHTTPRequest* request) {
    if (m_rankRequest && request == m_rankRequest.get()) {
        if (m_rankRequest->isDecoded) {
            eng::log("m_pGetRankApi OK");
            m_satelliteRank = m_rankRequest->getSatelliteRank();
            m_globalRank = m_rankRequest->getGlobalRank();
            updateRank();
        } else {
            eng::log("m_pGetRankApi ERROR");
        }
        fadeSpinner(m_rankSpinner.get());
        m_rankRequest.reset();
        return;
    }
    const bool global = m_globalRequest && request == m_globalRequest.get();
    const bool satellite = m_satelliteRequest && request == m_satelliteRequest.get();
    if (!global && !satellite) return;  // replaced by a newer one
    // A second reference, so that the request outlives the reset of its member further down.
    const eng::RefPtr<MatchAPI> answer = global ? m_globalRequest : m_satelliteRequest;
    if (answer->isDecoded) {
        eng::log(global ? "m_pCurrentGlobalApi OK" : "m_pCurrentSatelliteApi OK");
        MatchInfo& board = global ? m_global : m_satellite;
        // The board is copied before the reload below, because the table asks the panel for its
        // row count and cells from this very member.
        board = answer->getMatchInfo();
        m_jackpotLabel->setString("$ " + Util::formatCoins(board.jackpot));
        reloadAtTop(global ? m_globalTable.get() : m_satelliteTable.get());
        // The label keeps its present text until the first tick, a second from now.
        m_countdownEnd = board.endTime;
        m_countdownNow = board.serverTime;
        schedule(&MatchLayer::updateCountdown, 1.0f);
    } else {
        // A refused satellite board only brings up the notice and leaves the panel unmarked.
        if (global) m_dismissOnHide = true;
        checkMatchFailInfo(answer->getFailInfo());
        eng::log(global ? "m_pCurrentGlobalApi ERROR" : "m_pCurrentSatelliteApi ERROR");
    }
    (global ? m_globalRequest : m_satelliteRequest).reset();
    fadeSpinner(m_listSpinner.get());
    m_loading = false;
}

// Handles a request that brought no answer. The player's places keep their last values, but a
// board is emptied, and unlike a refusal this neither shows the notice nor marks the panel.
void MatchLayer::requestFailed(ZQHTTPRequest* request) {
    if (m_rankRequest && request == m_rankRequest.get()) {
        eng::log("m_pGetRankApi FAILED");
        m_rankRequest.reset();
        updateRank();
        fadeSpinner(m_rankSpinner.get());
        return;
    }
    const bool global = m_globalRequest && request == m_globalRequest.get();
    const bool satellite = m_satelliteRequest && request == m_satelliteRequest.get();
    if (!global && !satellite) return;
    eng::log(global ? "m_pCurrentGlobalApi FAILED" : "m_pCurrentSatelliteApi FAILED");
    (global ? m_globalRequest : m_satelliteRequest).reset();
    (global ? m_global : m_satellite).clear();
    // The emptied board's table is read again, so that it never asks for a row that is gone.
    reloadAtTop(global ? m_globalTable.get() : m_satelliteTable.get());
    m_loading = false;
    // Shows the emptied table and sets the countdown to "--"; sendReq had already stopped the
    // ticking.
    showTableView();
    fadeSpinner(m_listSpinner.get());
}

// The null test keeps a null table from matching a member not yet set. A table that asks before
// init has stored it gets no board, hence no cells.
MatchInfo* MatchLayer::boardOf(eng::TableView* table) {
    if (table && table == m_globalTable.get()) return &m_global;
    if (table && table == m_satelliteTable.get()) return &m_satellite;
    return nullptr;
}

eng::Size MatchLayer::cellSizeForTable(eng::TableView*) {
    return eng::Size(MatchInfoNode::kWidth, MatchInfoNode::kHeight);
}

unsigned MatchLayer::numberOfCellsInTableView(eng::TableView* table) {
    const MatchInfo* board = boardOf(table);
    return board ? static_cast<unsigned>(board->ranking.size()) : 0;
}

eng::TableViewCell* MatchLayer::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    const MatchInfo* board = boardOf(table);
    // The bound is checked before the unsigned subtraction below, which would otherwise wrap
    // round. With five rows, index 4 reads ranking[0] and index 0 reads ranking[4].
    if (!board || idx >= board->ranking.size()) return nullptr;
    // The table counts its cells from the bottom: the last cell holds rank 1, at the top.
    const MatchPlayerInfo& row = board->ranking[board->ranking.size() - 1 - idx];
    // The cast gives null when there is no cell to reuse, and then a new one is made. setInfo runs
    // for new cells too, since init leaves the name white even in the player's own row.
    MatchInfoNode* cell = dynamic_cast<MatchInfoNode*>(table->dequeueCell());
    if (!cell) cell = MatchInfoNode::create(row);
    if (cell) cell->setInfo(row);
    return cell;
}
