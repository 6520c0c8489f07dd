/*
 * Puts the lobby on stage and handles what the player, the timers and the server bring to it. init
 * builds the parts with both bars outside the window; onEnterTransitionDidFinish then registers
 * for notices, sends the first request and calls showLobby, which fills the pages and slides the
 * bars in; onExit takes timers, notices and requests down again. A running request is kept in a
 * member of its own, and requestFinished and requestFailed find the right handler by comparing
 * pointers, so an answer to a replaced request matches nothing. Player data, machines and adverts
 * come from the shared DataCenter, while m_opening and m_adShown hold adverts back.
 */
#include "lobby/LobbyScene.h"

#include <algorithm>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/TextureCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "dialog/AdsDialog.h"
#include "dialog/ConfirmDialog.h"
#include "dialog/EarnFreeDialog.h"
#include "dialog/FirstPaymentDialog.h"
#include "dialog/GameExitDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/StoreDialog.h"
#include "dialog/UpgradeDialog.h"
#include "download/DownloadMgr.h"
#include "lobby/LobbyLoadingScene.h"
#include "lobby/MachinePackage.h"
#include "lobby/PersonalDlg.h"
#include "match/TourOverDialog.h"
#include "match/TourPrize.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr float kEntranceSeconds = 0.5f;
constexpr float kBackKeyDelay = 1.0f;
constexpr float kAdsDelay = 1.0f;
constexpr float kMysteryGiftDelay = 0.5f;
// The bars wait this far outside the window until the entrance.
constexpr float kOffWindow = 200;
constexpr const char* kMusic = "sound/lobby_bg";
constexpr const char* kFacebookLoggedIn = "FACEBOOK_LOGIN_SUCCESS";
constexpr const char* kFacebookFailed = "FACEBOOK_LOGIN_FAILED";
constexpr const char* kNameChanged = "update_name";
constexpr const char* kClick = "sound/click";
constexpr const char* kBonusCoinsSound = "sound/bonus_coins";
constexpr long kHttpOk = 200;
// A bonus due sooner than this gets no reminder.
constexpr int kNotifyAfterSeconds = 60;
constexpr int kFlyingCoins = 20;
constexpr int kCoinFrames = 20;
// With twenty coins the last one leaves after 19 x 0.05 = 0.95 s and lands at 1.95 s.
constexpr float kCoinStagger = 0.05f;
constexpr float kCoinFlight = 1.0f;
constexpr float kAdAfterCoins = 1.0f;
// Comes on top of kAdAfterCoins, so after a collected bonus the advert opens about 2 s later, when
// the last coin has landed.
constexpr float kAdDelay = 1.0f;
constexpr float kHappyTick = 1.0f;
// A tournament found ended without a champion is asked for again this often, this long apart.
constexpr int kTourRetries = 5;
// Five tries at this distance cover a little over 75 seconds.
constexpr float kTourRetrySeconds = 15.0f;
constexpr const char* kDownloadFinished = "DOWNLOAD_FINISHED";
constexpr const char* kDownloadFailed = "DOWNLOAD_FAILED";

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

eng::Size windowSize() {
    return eng::Director::getInstance()->getWinSize();
}

void loadAtlas(const std::string& name) {
    eng::FrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", name + ".pvr.ccz");
}

// Cancels a kept request and lets it go.
template <class T>
void drop(eng::RefPtr<T>& request) {
    // An empty holder is fine, so the senders can call this before their first request as well.
    if (request) request->cancel();
    request.reset();
}

// Lets go of the kept request when it is this one.
template <class T>
bool clearIfKept(eng::RefPtr<T>& kept, ZQHTTPRequest* request) {
    // A null request matches nothing, because an empty holder is turned away first.
    if (!kept || kept.get() != request) return false;
    kept.reset();
    return true;
}

}  // namespace

eng::Scene* LobbyScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    LobbyScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->setTag(Util::kReloginSceneTag);
    scene->addChild(layer);
    return scene;
}

LobbyScene* LobbyScene::create() {
    return eng::create<LobbyScene>();
}

LobbyScene::~LobbyScene() {
    eng::log("~LobbyScene");
}

bool LobbyScene::init() {
    if (!eng::Layer::init()) return false;
    // The lobby's art replaces whatever the last machine left in the caches.
    eng::FrameCache::getInstance()->removeAll();
    // Both caches must be emptied before this scene loads its first picture, or the atlases below
    // would be thrown out with the old ones.
    eng::TextureCache::getInstance()->removeAllTextures();
    for (const char* atlas :
         {"ui/lobby/slots_icon", "ui/lobby/billboards", "ui/icons", "ui/dialog/neo_dialog"})
        loadAtlas(atlas);

    const eng::Size win = windowSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    eng::Sprite* background = eng::Sprite::create("ui/lobby/lobby_bg.png");
    background->setPosition(centre);
    addChild(background);

    m_cover = eng::Sprite::create("ui/loadingScene/loading_bg_2.png");
    m_cover->setPosition(centre);
    // Layer 3 lies over the page (0) and the bars (2), so the cover hides the lobby until
    // showLobby fades it out.
    addChild(m_cover.get(), 3);

    m_page = LobbyPage::create();
    if (!m_page) return false;
    m_page->setPosition(centre);
    // Stays invisible until showLobby makes it opaque and builds its pages.
    m_page->setOpacity(0);
    addChild(m_page.get());

    m_topBar = TopBar::create(this);
    if (!m_topBar) return false;
    m_topBar->setPosition(eng::Vec2(win.width / 2, win.height + kOffWindow));
    addChild(m_topBar.get(), 2);

    // Shown only during a happy hour.
    m_happyButton = ZQButton::create("ui/lobby/happy_time.png", false);
    if (!m_happyButton) return false;
    // The x of 100 is also the target in showLobby, so the entrance moves the button only up or
    // down.
    m_happyButton->setPosition(eng::Vec2(100, m_topBar->getCoinsPosition().y - 50));
    m_happyButton->addTargetWithActionForControlEvents(this, &LobbyScene::happyAction,
                                                       eng::ControlEvent::TouchDown);
    m_happyButton->setVisible(false);
    const eng::Size button = m_happyButton->getContentSize();
    m_happyLabel = eng::TextLabel::create("--:--:--", TopBar::kFont, 30);
    m_happyLabel->setColor(eng::Color3B(246, 207, 1));
    m_happyLabel->setPosition(eng::Vec2(button.width / 2 + 35, button.height / 2));
    m_happyButton->addChild(m_happyLabel.get());
    addChild(m_happyButton.get(), 2);

    // A snapshot for the profile dialog, taken when the scene is built; onNameUpdate renews the
    // name in it later.
    DataCenter* dc = dataCenter();
    m_playerInfo.playerId = dc->playerId;
    m_playerInfo.credit = dc->getCoin();
    m_playerInfo.tickets = dc->tickets;
    m_playerInfo.level = dc->level;
    m_playerInfo.like = dc->like;
    m_playerInfo.avatar = dc->avatar;
    m_playerInfo.name = dc->name;

    m_bottomBar = BottomBar::create();
    if (!m_bottomBar) return false;
    // Starts exactly kOffWindow below its place, the same distance showLobby lifts it by.
    m_bottomBar->setPosition(eng::Vec2(0, -kOffWindow));
    addChild(m_bottomBar.get(), 2);
    return true;
}

void LobbyScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::log("LobbyScene onEnterTransitionDidFinish");
    SoundManager* sound = SoundManager::getInstance();
    sound->setMusicVolume(1.0f);
    sound->playMusic(kMusic, true);

    eng::Notifier* notifier = eng::Notifier::getInstance();
    // The observers are in place before checkShowAds asks for any picture, so even a quick finish
    // is heard. onExit removes them together.
    notifier->addObserver(this, &LobbyScene::onDownloadFinished, kDownloadFinished);
    notifier->addObserver(this, &LobbyScene::onDownloadFailed, kDownloadFailed);
    notifier->addObserver(this, &LobbyScene::onFacebookLoginSuccess, kFacebookLoggedIn);
    notifier->addObserver(this, &LobbyScene::onFacebookLoginFailed, kFacebookFailed);
    notifier->addObserver(this, &LobbyScene::onNameUpdate, kNameChanged);

    sendNextBonusRequest();

    scheduleOnce(&LobbyScene::checkShowAds, kAdsDelay);
    // This wait is an action of the layer, so stopAllActions within the first second also cancels
    // the switching on of the back key.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kBackKeyDelay),
        eng::CallFuncWithObject::create(this, &LobbyScene::setKeybackEnabled, eng::Bool::create(true))));
    showLobby();
    scheduleOnce(&LobbyScene::sendGetMysteryGiftReq, kMysteryGiftDelay);
}

// Runs the entrance: fades the cover, slides in the bars, fills the page carousel from
// DataCenter's machine list, starts the happy hour clock and asks for a tournament result left
// over from a machine.
void LobbyScene::showLobby() {
    const eng::Size win = windowSize();
    m_cover->runAction(eng::FadeOut::create(kEntranceSeconds));
    const float barHeight = m_topBar->getContentSize().height;
    m_topBar->stopAllActions();
    m_topBar->runAction(
        eng::MoveTo::create(kEntranceSeconds, eng::Vec2(win.width / 2, win.height - barHeight / 2)));
    // A relative move, from -200 to 0. Unlike the top bar's move to a fixed point, running it a
    // second time would lift the bar beyond its place.
    m_bottomBar->runAction(eng::MoveBy::create(kEntranceSeconds, eng::Vec2(0, kOffWindow)));

    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    const int page = settings->getIntegerForKey(kPageKey, 0);
    m_page->setOpacity(255);
    const std::vector<GameInfo>& games = dataCenter()->gameMaps;
    // Rounds up, so a partly filled last page counts: at five machines a page, 11 machines give
    // (11 + 4) / 5 = 3 pages.
    const int pages = static_cast<int>((games.size() + kMachinesPerPage - 1) / kMachinesPerPage);
    // The stored page can lie outside the present list, for instance when the list has become
    // shorter. Then, and also when the list is empty, the stored value goes back to 0 and the page
    // keeps its own starting index.
    if (page >= 0 && page < pages) {
        m_page->setPageIndex(page);
    } else {
        settings->setIntegerForKey(kPageKey, 0);
        settings->save();
    }
    m_page->initPages(games);
    m_page->setDelegate(this);

    // Shows the button at once instead of waiting a second for the first tick.
    if (dataCenter()->isHappyTime) showHappyTime();
    // Taking the timer off first keeps a single tick running. Each tick moves DataCenter's server
    // time on by one second, so two timers would make that clock run at double speed.
    unschedule(&LobbyScene::happyTimeSchedule);
    schedule(&LobbyScene::happyTimeSchedule, kHappyTick);
    m_happyButton->stopAllActions();
    m_happyButton->runAction(
        eng::MoveTo::create(kEntranceSeconds, eng::Vec2(100, win.height - barHeight / 2 - 50)));
    getLastRank();
}

// Timers, actions, notices and requests all lead back to this layer, so they are stopped before
// the base class takes it off the stage.
void LobbyScene::onExit() {
    SoundManager::getInstance()->stopMusic();
    unscheduleAllSelectors();
    stopAllActions();
    eng::Notifier::getInstance()->removeAllObservers(this);
    cancelRequests();
    eng::Layer::onExit();
}

// Has to name every kept request. A new request member also needs a branch in requestFinished and
// a way to be let go in requestFailed.
void LobbyScene::cancelRequests() {
    drop(m_nextBonusRequest);
    drop(m_collectRequest);
    drop(m_userInfoRequest);
    drop(m_lastRankRequest);
    drop(m_tournamentRequest);
    drop(m_mysteryGiftRequest);
}

// Takes the flag as an object because the delayed call in onEnterTransitionDidFinish can only pass
// one; a null object changes nothing.
void LobbyScene::setKeybackEnabled(eng::Bool* enabled) {
    if (!enabled) return;
    setKeypadEnabled(enabled->value());
}

void LobbyScene::keyBackClicked() {
    // Null while an exit question is already open.
    if (GameExitDialog* dialog = GameExitDialog::create()) dialog->show();
}

void LobbyScene::onGameSelected(GameInfo info) {  // NOLINT(performance-unnecessary-value-param)
    // A second tap while the first machine's loading scene fades in opens nothing more.
    if (m_opening) return;
    // The package is checked before anything is switched off, so a damaged machine leaves the
    // lobby fully usable. The machine is remembered in m_damagedGame because the dialog's callback
    // carries no argument to onResError.
    if (!checkRes(info)) {
        m_damagedGame = info;
        ConfirmDialog* dialog = ConfirmDialog::create(
            "Game Resource", "Game resource data is corrupted,\nplease download it again.",
            "ui/dialog/error/ok_btn.png", eng::CallFunc::create(this, &LobbyScene::onResError));
        if (dialog) dialog->show();
        return;
    }
    setKeybackEnabled(eng::Bool::create(false));
    eng::log("gameUrl : %s", info.gameUrl.c_str());
    eng::log("name : %s", info.name.c_str());
    eng::log("id : %d", info.gameId);
    // Cancels an advert still waiting in offerAdvert's delay. Timers are not actions and keep
    // running, so m_opening must also stop an advert that one of them brings later.
    stopAllActions();
    // From here on the lobby is on its way into a machine: no advert any more.
    m_opening = true;
    if (MachinePackage::open(info)) return;
    // Nothing opened (logged): the lobby stays and takes taps and the back key again at once.
    eng::log("machine %d did not open, the lobby stays", info.gameId);
    m_opening = false;
    // Set directly, because stopAllActions above may have cancelled the delayed call that would
    // have done it.
    setKeybackEnabled(eng::Bool::create(true));
}

bool LobbyScene::checkRes(GameInfo info) {  // NOLINT(performance-unnecessary-value-param)
    return MachinePackage::checkRes(info);
}

void LobbyScene::onResError() {
    // A name that is no folder of ours removes nothing and so downloads nothing over it.
    if (!MachinePackage::removePackage(m_damagedGame)) return;
    if (m_page) m_page->downloadRes(m_damagedGame);
}

void LobbyScene::onDeleteMode(bool) {}

// A countdown on a billboard has reached zero; the server's answer then decides between another
// countdown, a later retry and the champion.
void LobbyScene::onMatchTimeUp() {
    sendTournamentInfoRequest();
}

void LobbyScene::regetTourResult(float) {
    sendTournamentInfoRequest();
}

// The previous request is dropped first, so only the latest answer can change the billboards.
void LobbyScene::sendTournamentInfoRequest() {
    drop(m_tournamentRequest);
    m_tournamentRequest = GetTournamentInfoAPI::create(this);
    if (m_tournamentRequest) m_tournamentRequest->start();
}

// Handles two codes and leaves the billboards alone for others: a tournament in progress gets a
// countdown or a retry, and a finished one shows its champion and may lead to the player's own
// result.
void LobbyScene::onTournamentInfo(GetTournamentInfoAPI* request) {
    if (!request->isDecoded) {
        eng::log("m_getTourApi not succeed");
        return;
    }
    eng::log("m_getTourApi succeed");
    const int code = request->getCode();
    eng::log("%d", code);
    if (code == GetTournamentInfoAPI::kInProgress) {
        const Tournament tournament = request->getTournamentInfo();
        // At least one whole second must be left. An end time of 500 at server time 500 gives 0:
        // the tournament is over but has no champion yet, so the question is put again later.
        if (tournament.endTime - tournament.tourServerTime >= 1) {
            eng::log("reset tour");
            m_page->resetTourFlag(tournament);
        } else {
            eng::log("reget tour");
            // Once the tries are used up, the billboard stays as it is.
            if (m_tourRetries < kTourRetries) {
                ++m_tourRetries;
                eng::log("RETRY %d/%d", m_tourRetries, kTourRetries);
                scheduleOnce(&LobbyScene::regetTourResult, kTourRetrySeconds);
            }
        }
    } else if (code == GetTournamentInfoAPI::kChampion) {
        const Champion champion = request->getChampionInfo();
        // The champion goes on the billboard whether or not the player's result was given before;
        // only the request for that result depends on the test below.
        m_page->resetTourFlag(champion);
        eng::log("%s   ,  %s", champion.playerId.c_str(), dataCenter()->playerId.c_str());
        // A tournament whose result was given already is not asked for again: its prize was paid.
        if (champion.tournamentId > TourPrize::givenTournament(champion.gameId)) {
            sendGetLastRankRequest(champion.tournamentId, champion.gameId);
        } else {
            eng::log("tournament %d of machine %d given already", champion.tournamentId, champion.gameId);
        }
    }
}

void LobbyScene::sendGetLastRankRequest(int tournamentId, int gameId) {
    // The tournament counts as given only once its result has been decoded (TourPrize), so a lost or
    // refused answer is asked for again on the next champion report or machine entry.
    drop(m_lastRankRequest);
    m_lastRankRequest = GetLastRankApi::create(this, gameId, dataCenter()->playerId);
    // Kept beside the request because showLastRank needs it when the answer comes; a value above 0
    // takes precedence over the tournament named in the answer.
    m_lastRankTournament = tournamentId;
    if (m_lastRankRequest) m_lastRankRequest->start();
    // Clears the mark that getLastRank looks for, so the next entrance does not send a second
    // request for it.
    dataCenter()->lastRankGameId = -1;
}

void LobbyScene::onLastRank(GetLastRankApi* request) {
    if (request->isDecoded)
        showLastRank();
    else
        eng::log("m_pLastRankApi not succeed");
    // Released last, since showLastRank reads the result through this member.
    m_lastRankRequest.reset();
}

void LobbyScene::showLastRank() {
    if (!m_lastRankRequest) return;
    const LastRank result = m_lastRankRequest->getLastRank();
    // A request that named no tournament takes the answer's.
    const int tournamentId = m_lastRankTournament > 0 ? m_lastRankTournament : result.tournamentId;
    // No dialog opens unless the result was actually given by this call.
    if (!TourPrize::give(result, tournamentId)) return;
    if (TourOverDialog* dialog = TourOverDialog::create(result)) dialog->show();
}

void LobbyScene::onBuyCoins() {
    openStore(StoreDialogTypeCoins);
}

void LobbyScene::onBuyGems() {
    openStore(StoreDialogTypeGems);
}

void LobbyScene::openStore(StoreDialogType kind) {
    // During a happy hour its own store stands in for either kind.
    Dialog* dialog = nullptr;
    if (dataCenter()->isHappyTime)
        dialog = HappyTimeDialog::create();
    else
        dialog = StoreDialog::create(kind);
    if (dialog) dialog->show();
}

void LobbyScene::onEarnFree() {
    if (EarnFreeDialog* dialog = EarnFreeDialog::create()) dialog->show();
}

void LobbyScene::onSettings() {
    SettingsDialog* dialog = SettingsDialog::create();
    if (!dialog) return;
    // Through this delegate the dialog's clear-cache button reaches onClearCache, which hands it
    // on to the page.
    dialog->setDelegate(this);
    dialog->show();
}

void LobbyScene::onClearCache() {
    m_page->onClearCache();
}

// No control of the lobby opens the profile; it stands for the scripts and a later button.
void LobbyScene::onProfile() {
    PersonalDlg* dialog = PersonalDlg::create();
    if (!dialog) return;
    dialog->setPlayerData(m_playerInfo);
    dialog->show();
}

void LobbyScene::onCollectBonus() {
    SoundManager::getInstance()->playSound(kClick, false);
    // Hides the button before the request goes out, so the same bonus cannot be tapped twice.
    // Success and failure both ask for the next bonus time, and that answer decides whether the
    // button returns.
    m_topBar->setBothInvisible();
    drop(m_collectRequest);
    m_collectRequest = RLM_API::CollectBonusAPI::create(this);
    if (m_collectRequest) m_collectRequest->start();
}

void LobbyScene::sendNextBonusRequest() {
    drop(m_nextBonusRequest);
    m_nextBonusRequest = RLM_API::GetNextBonusTimeAPI::create(this);
    if (m_nextBonusRequest) m_nextBonusRequest->start();
}

// Used when a collect request fails and the balance on screen may no longer be the server's.
void LobbyScene::sendUserInfoRequest() {
    drop(m_userInfoRequest);
    m_userInfoRequest = GetUserInfoAPI::create(this);
    if (m_userInfoRequest) m_userInfoRequest->start();
}

void LobbyScene::onUserInfo(GetUserInfoAPI* request) {
    // Its decoding has written the server's balance into DataCenter.
    if (request->isDecoded)
        m_topBar->updateAccount();
    else
        eng::log("the player's balance did not come");
    m_userInfoRequest.reset();
}

void LobbyScene::onNextBonusTime(RLM_API::GetNextBonusTimeAPI* request) {
    if (request->isDecoded) {
        // A short wait needs no reminder.
        if (request->seconds > kNotifyAfterSeconds) PlatformAPI::bonusNotify(request->seconds);
        // Follows the wait held in DataCenter, not the seconds in the request: the button shows
        // when less than one second is left.
        m_topBar->setCollectBtnVisible(dataCenter()->getSpecialBonusTimeout() < 1);
    }
    m_nextBonusRequest.reset();
}

void LobbyScene::onBonusCollected(RLM_API::CollectBonusAPI* request) {
    if (request->getResponseStatusCode() == kHttpOk) {
        // Coins fly only for a bonus the server really gave; any answer it sent may have moved the
        // balance.
        if (request->isDecoded && request->collected) playCollectAnimation();
        m_topBar->updateAccount();
    }
    // Sent whatever the status was, because onCollectBonus has hidden the button and only this
    // answer can show it again.
    sendNextBonusRequest();
    // The member owns the object that the parameter points to, so it is let go after the last use.
    m_collectRequest.reset();
}

// Sends a stream of spinning coins along a curve from the collect button to the coin display, then
// lets an advert follow.
void LobbyScene::playCollectAnimation() {
    SoundManager::getInstance()->playSound(kBonusCoinsSound, false);
    const eng::Size win = windowSize();
    const eng::Vec2 from = m_topBar->getCollectionBtnPosition();
    const eng::Vec2 to = m_topBar->getCoinsPosition();
    const eng::Vec2 start = m_topBar->convertToWorldSpace(from);
    const eng::Vec2 spread = m_topBar->convertToWorldSpace(from - to);
    const eng::Vec2 near = m_topBar->convertToNodeSpace(from);
    // Both control points at one spot high over the bar, so every coin arcs the same way.
    const eng::Vec2 control(near.x - 0.75f * spread.x, 0.8f * win.height);
    for (int i = 0; i < kFlyingCoins; ++i) {
        eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/coin_anim.plist", "ui/coin_anim.png");
        eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("coin_anim_0.png");
        if (!coin) continue;
        coin->setPosition(start);
        addChild(coin, 5);
        // A remainder of 0 to 9 gives 0.01 to 0.10 s a frame, so one spin of twenty frames takes
        // 0.2 to 2 s and the coins do not turn in step.
        const float frameDelay = static_cast<float>(Util::randNum() % 10 + 1) * 0.01f;
        eng::Animation* spin =
            eng::Animation::createWithFrameNamePattern("coin_anim_%d.png", 0, kCoinFrames - 1, frameDelay);
        // Hidden until its turn comes, or all the waiting coins would lie in a heap on the button.
        // The Show in the sequence below reveals it.
        coin->setVisible(false);
        coin->runAction(eng::RepeatForever::create(eng::Animate::create(spin)));
        coin->setRotation(static_cast<float>(Util::randNum()));
        coin->setScale(0.7f);
        // Runs beside the endless spin. RemoveSelf at the end takes the coin off the layer, which
        // also ends that spin.
        coin->runAction(eng::Sequence::create(
            eng::DelayTime::create(static_cast<float>(i) * kCoinStagger), eng::Show::create(),
            eng::Spawn::create(eng::BezierTo::create(kCoinFlight, control, control, to),
                               eng::ScaleTo::create(kCoinFlight, 0.3f)),
            eng::RemoveSelf::create()));
    }
    // Allows one more advert after a collected bonus, even if one was shown earlier in this visit.
    m_adShown = false;
    // The cast picks the timer form of showAd, which shares its name with the form that takes a
    // dictionary.
    scheduleOnce(static_cast<void (LobbyScene::*)(float)>(&LobbyScene::showAd), kAdAfterCoins);
}

void LobbyScene::showHappyTime() {
    DataCenter* dc = dataCenter();
    m_happyButton->setVisible(true);
    m_happyLabel->setString(Util::formatTimeout(dc->happyEndTime - dc->serverTime));
}

// Keeps the server clock going between answers and opens or closes the happy hour by it. The start
// second belongs to it and the end second does not: with an end time of 160, second 159 still
// shows one second left and 160 hides the button.
void LobbyScene::happyTimeSchedule(float) {
    DataCenter* dc = dataCenter();
    ++dc->serverTime;
    if (dc->happyBeginTime <= dc->serverTime && dc->serverTime < dc->happyEndTime) {
        dc->isHappyTime = true;
        showHappyTime();
    } else {
        dc->isHappyTime = false;
        m_happyButton->setVisible(false);
    }
}

void LobbyScene::happyAction(eng::Ref*) {
    SoundManager::getInstance()->playSound(kClick, false);
    if (HappyTimeDialog* dialog = HappyTimeDialog::create()) dialog->show();
}

namespace {

// The picture's address serves as the settings key. The mark records only that a download
// finished; whether the file is still there is checked separately by onDisk.
bool isDownloaded(const std::string& imgUrl) {
    return eng::SettingsStore::getInstance()->getBoolForKey(imgUrl.c_str(), false);
}

void markDownloaded(const std::string& imgUrl, bool downloaded) {
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    settings->setBoolForKey(imgUrl.c_str(), downloaded);
    // Saved at once, so the mark is not left waiting for a later save.
    settings->save();
}

// The picture lies directly in the storage folder; a name that would lead elsewhere is refused.
bool pictureNameUsable(const std::string& imgName) {
    if (SafePath::isPlainSegment(imgName)) return true;
    eng::log("advert picture name refused: %s", imgName.c_str());
    return false;
}

std::string picturePath(const std::string& imgName) {
    // Joined without adding a separator, so the storage path has to bring its own at the end.
    return PlatformAPI::getExtpath() + imgName;
}

// Asks for every picture not on disk yet; answers whether one is.
template <class Advert>
bool downloadMissing(const std::vector<Advert>& adverts) {
    // One marked picture is enough for true, and the missing ones are requested in the same pass.
    // An empty list gives false.
    bool ready = false;
    for (const Advert& advert : adverts) {
        if (isDownloaded(advert.imgUrl)) {
            ready = true;
        } else {
            eng::log("download => %s", advert.imgUrl.c_str());
            Singleton<DownloadMgr>::getInstance()->download(advert.imgUrl);
        }
    }
    return ready;
}

// The adverts whose picture file is there, in list order.
template <class Advert>
std::vector<Advert> onDisk(const std::vector<Advert>& adverts) {
    std::vector<Advert> out;
    for (const Advert& advert : adverts)
        if (pictureNameUsable(advert.imgName) &&
            eng::FileUtils::getInstance()->isFileExist(picturePath(advert.imgName)))
            out.push_back(advert);
    return out;
}

std::string textOf(eng::Dictionary* info, const char* key) {
    // A null dictionary, a missing key and a value of another type all end as an empty string, so
    // callers need no checks of their own.
    auto* text = info ? dynamic_cast<eng::String*>(info->get(key)) : nullptr;
    return text ? text->value() : std::string();
}

// Packs an advert into one object that can travel through the delayed call. showAd and showFreeAd
// unpack it with the same keys, so a key changed here must change there too.
eng::Dictionary* advertInfo(const std::string& imgName, const std::string& imgUrl, const char* kindKey,
                            const std::string& kind) {
    eng::Dictionary* info = eng::Dictionary::create();
    info->set("imgName", eng::String::create(imgName));
    info->set("imgUrl", eng::String::create(imgUrl));
    info->set(kindKey, eng::String::create(kind));
    return info;
}

}  // namespace

// Requests the missing pictures of both lists, but showFreeAds lets only one of the two calls
// below go on to an offer.
void LobbyScene::checkShowAds(float) {
    DataCenter* dc = dataCenter();
    if (dc->needShowFree) eng::log("show Free");
    if (downloadMissing(dc->ads)) showAd();
    if (downloadMissing(dc->freeAds)) showFreeAd();
}

// The name is checked before a path is made from it, because a file that fails to load is deleted
// at that path.
bool LobbyScene::loadAdPicture(const std::string& imgName, const std::string& imgUrl) {
    if (!pictureNameUsable(imgName)) return false;
    const std::string path = picturePath(imgName);
    if (eng::TextureCache::getInstance()->addImage(path)) return true;
    // Marked, but broken on disk: the next visit downloads it again.
    PlatformAPI::removeFileAtPath(path.c_str());
    markDownloaded(imgUrl, false);
    return false;
}

// Shared by both kinds of advert: chooses a picture that is on disk, makes sure it loads, and
// calls the dictionary form of showAd or showFreeAd after a delay. The member pointer says which
// field holds the advert's kind, and kindKey under which name it travels.
template <class Advert>
void LobbyScene::offerAdvert(const std::vector<Advert>& adverts, const char* kindKey,
                             std::string Advert::*kind, void (LobbyScene::*later)(eng::Dictionary*)) {
    const std::vector<Advert> ready = onDisk(adverts);
    // Also protects the remainder below from dividing by zero.
    if (ready.empty() || m_adShown) return;
    // The wall clock takes turns among the pictures on disk.
    const Advert& ad = ready[static_cast<std::size_t>(Util::getCurrentTime() / 1000) % ready.size()];
    // A file on disk is not enough: the mark must be there too, and it is set only after the
    // finish notice.
    if (!isDownloaded(ad.imgUrl) || !loadAdPicture(ad.imgName, ad.imgUrl)) return;
    eng::Dictionary* info = advertInfo(ad.imgName, ad.imgUrl, kindKey, ad.*kind);
    // m_adShown is still unset during this delay, so two offers can be waiting together. The first
    // to run sets the flag and the other then stops at it.
    runAction(eng::Sequence::create(eng::DelayTime::create(kAdDelay),
                                    eng::CallFuncWithObject::create(this, later, info)));
}

void LobbyScene::showAd(float) {
    DataCenter* dc = dataCenter();
    if (dc->showFreeAds) return;
    // The typed pointer selects the dictionary form among the functions of this name.
    void (LobbyScene::*later)(eng::Dictionary*) = &LobbyScene::showAd;
    offerAdvert(dc->ads, "payID", &ADInfo::payID, later);
}

void LobbyScene::showFreeAd(float) {
    DataCenter* dc = dataCenter();
    if (!dc->showFreeAds) return;
    void (LobbyScene::*later)(eng::Dictionary*) = &LobbyScene::showFreeAd;
    offerAdvert(dc->freeAds, "freeType", &FreeADInfo::freeType, later);
}

void LobbyScene::showAd(eng::Dictionary* info) {
    // Tested again here because a machine may have started opening, or another advert may have
    // come up, since the offer was made.
    if (m_opening || m_adShown) return;
    // Set before the picture is loaded, so a picture that fails here still uses up the turn.
    m_adShown = true;
    ADInfo ad;
    ad.imgName = textOf(info, "imgName");
    ad.imgUrl = textOf(info, "imgUrl");
    ad.payID = textOf(info, "payID");
    if (!loadAdPicture(ad.imgName, ad.imgUrl)) return;
    // An open first-purchase deal takes the advert's place.
    Dialog* dialog = FirstPaymentDialog::create();
    if (!dialog) dialog = AdsDialog::create(ad);
    if (dialog) dialog->show();
}

// Works like showAd for a paid advert, except that a first-purchase deal does not take its place.
void LobbyScene::showFreeAd(eng::Dictionary* info) {
    if (m_opening || m_adShown) return;
    m_adShown = true;
    FreeADInfo ad;
    ad.imgName = textOf(info, "imgName");
    ad.imgUrl = textOf(info, "imgUrl");
    ad.freeType = textOf(info, "freeType");
    if (!loadAdPicture(ad.imgName, ad.imgUrl)) return;
    if (AdsDialog* dialog = AdsDialog::create(ad)) dialog->show();
}

void LobbyScene::onDownloadFinished(eng::Ref* object) {
    const std::string url = textOf(dynamic_cast<eng::Dictionary*>(object), "url");
    eng::log("download finished ==> %s", url.c_str());
    DataCenter* dc = dataCenter();
    auto named = [&url](const auto& advert) { return advert.imgUrl == url; };
    // An address found in neither list changes nothing here, and one that stands in both counts as
    // a paid advert.
    if (std::any_of(dc->ads.begin(), dc->ads.end(), named)) {
        // The mark has to be set before the call, since offerAdvert turns away a picture without
        // one.
        markDownloaded(url, true);
        showAd();
    } else if (std::any_of(dc->freeAds.begin(), dc->freeAds.end(), named)) {
        markDownloaded(url, true);
        showFreeAd();
    }
}

// Leaves the picture unmarked, so the next checkShowAds asks for it again.
void LobbyScene::onDownloadFailed(eng::Ref* object) {
    eng::log("download failed ==> %s", textOf(dynamic_cast<eng::Dictionary*>(object), "url").c_str());
}

void LobbyScene::getLastRank() {
    DataCenter* dc = dataCenter();
    // A negative id means that no machine's result is waiting.
    if (dc->lastRankGameId < 0) return;
    drop(m_lastRankRequest);
    m_lastRankRequest = GetLastRankApi::create(this, dc->lastRankGameId, dc->playerId);
    // Zero says that this request names no tournament, so showLastRank uses the one in the answer.
    m_lastRankTournament = 0;
    if (m_lastRankRequest) m_lastRankRequest->start();
    dc->lastRankGameId = -1;
}

void LobbyScene::onNameUpdate(eng::Ref*) {
    m_playerInfo.name = dataCenter()->name;
}

void LobbyScene::onFacebookLoginSuccess(eng::Ref*) {
    eng::log("onFacebookLoginSuccess");
    dataCenter()->setFacebookUser(true);
    // Ends an advert's delay that could otherwise run out while the scene is being replaced.
    stopAllActions();
    Util::replaceScene(LobbyLoadingScene::scene());
}

void LobbyScene::onFacebookLoginFailed(eng::Ref*) {
    eng::log("onFacebookLoginFailed");
}

void LobbyScene::sendGetMysteryGiftReq(float) {
    drop(m_mysteryGiftRequest);
    m_mysteryGiftRequest = GetMysteryGiftAPI::create(this);
    if (m_mysteryGiftRequest) m_mysteryGiftRequest->start();
}

// Shows the gift button when a level to aim for is set or at least one gift is uncollected. With
// an aim of 0 and every gift collected, the bar stays as it is.
void LobbyScene::onGetGiftSuccess() {
    eng::log("onGetGiftSuccess");
    DataCenter* dc = dataCenter();
    bool waiting = dc->mysteryGiftAimLevel > 0;
    for (const MysteryGift& gift : dc->mysteryGifts) waiting = waiting || !gift.isCollected;
    if (waiting) m_bottomBar->setMysteryGiftBtn();
    m_mysteryGiftRequest.reset();
}

void LobbyScene::offerUpgrade() {
    // The offer stays pending until a newer version is known, and is tried again with each
    // finished request. Clearing the flag then limits it to one dialog.
    if (!m_upgradePending || dataCenter()->available_ver <= kAppVersion) return;
    m_upgradePending = false;
    if (UpgradeDialog* dialog = UpgradeDialog::create(eng::CallFunc::create([] {}))) dialog->show();
}

void LobbyScene::requestFinished(ZQHTTPRequest* request) {
    offerUpgrade();
    // Needed before the comparisons: an empty holder also yields null, so a null request would
    // match it and its handler would get a null pointer.
    if (!request) return;
    if (request == m_nextBonusRequest.get()) {
        onNextBonusTime(m_nextBonusRequest.get());
    } else if (request == m_collectRequest.get()) {
        onBonusCollected(m_collectRequest.get());
    } else if (request == m_userInfoRequest.get()) {
        onUserInfo(m_userInfoRequest.get());
    } else if (request == m_lastRankRequest.get()) {
        onLastRank(m_lastRankRequest.get());
    } else if (request == m_tournamentRequest.get()) {
        onTournamentInfo(m_tournamentRequest.get());
        // Released here because onTournamentInfo leaves its request in place. Its retry is only
        // scheduled, so no newer request can be sitting in the member yet.
        m_tournamentRequest.reset();
    } else if (request == m_mysteryGiftRequest.get()) {
        onGetGiftSuccess();
    }
}

void LobbyScene::requestFailed(ZQHTTPRequest* request) {
    // Handled ahead of letGo, which would release the collect request without bringing back the
    // button or checking the balance.
    if (request && request == m_collectRequest.get()) {
        m_collectRequest.reset();
        sendNextBonusRequest();
        // The server may have booked the bonus before the answer was lost: its balance says.
        sendUserInfoRequest();
        return;
    }
    if (letGo(request)) return;
    // Kept out of letGo so that this failure gets its own line in the log.
    if (request == m_mysteryGiftRequest.get()) {
        eng::log("getMysteryGift failed");
        m_mysteryGiftRequest.reset();
    }
}

// Stops at the first holder that matches and answers false when none does, which leaves the gift
// request to the caller.
bool LobbyScene::letGo(ZQHTTPRequest* request) {
    return clearIfKept(m_nextBonusRequest, request) || clearIfKept(m_collectRequest, request) ||
           clearIfKept(m_userInfoRequest, request) || clearIfKept(m_lastRankRequest, request) ||
           clearIfKept(m_tournamentRequest, request);
}
