/*
 * Lays the machines out as pages of icons in a horizontal strip that wraps round at both ends, and
 * looks after each machine's billboard, lock, package download and deletion. init must succeed
 * before initPages fills the strip; from then on an index k (page * kColumns + column) ties a
 * machine's entry in m_games to its icon, widgets and button tags. Drags and arrows change
 * m_pageIndex and move the strip to that page's offset. A tap ends in onSlotSelected, which shows
 * a lock tip, tells the delegate or toggles the download. Download notifications find their
 * machines again by address.
 */
#include "lobby/LobbyPage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Texture.h"
#include "art/TextureCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "base/Value.h"
#include "dialog/ConfirmDialog.h"
#include "dialog/UpgradeDialog.h"
#include "download/DownloadMgr.h"
#include "download/DownloadProgress.h"
#include "input/Touch.h"
#include "lobby/SlotsDownloadProgress.h"
#include "lua/LuaEngine.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "text/TextLabel.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/AvatarView.h"
#include "widgets/SoundManager.h"
#include "widgets/TournamentTimer.h"
#include "widgets/ZQButton.h"

// Sprite colours multiply the picture, so 192 of 255 leaves a locked icon at about three quarters
// of its brightness.
const eng::Color3B LobbyPage::kLockedTint(192, 192, 192);
const eng::Color3B LobbyPage::kLockLabelColor(255, 248, 88);

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
constexpr const char* kComingSoonFrame = "slots_icon_comingsoon.png";
// Billboard prefixes are completed by placeBillboard: "tournament_" becomes "tournament_1.png" and
// "tournament_2.png", so both frames must exist under that name.
constexpr const char* kTournamentPrefix = "tournament_";
constexpr const char* kChampionPrefix = "slots_king_";
// The countdown of a tournament runs 30 s past the server's end, so the result is there when it
// reaches zero.
constexpr std::int64_t kTournamentGrace = 30;
// Marks the delayed unlocking of the arrows, so that turnTo can stop a pending one without
// touching the layer's other actions.
constexpr int kArrowUnlockTag = 0x10B1;

// Seconds left of a tournament, from two server times that may be anything: saturated, never
// overflowing (the countdown keeps it within its own range).
std::int64_t countdownSeconds(const Tournament& tournament) {
    // For an end at 1000 and a server time of 400 the result is 600 + 30 = 630. A tournament that
    // ended 600 s ago gives -570, so the result may be negative.
    std::int64_t left = 0;
    if (__builtin_sub_overflow(tournament.endTime, tournament.tourServerTime, &left)) {
        // The subtraction overflows only when the two times have opposite signs, so comparing them
        // tells on which side the true difference lies.
        left = tournament.endTime > tournament.tourServerTime ? INT64_MAX : INT64_MIN;
    }
    // Adding a positive grace can overflow upwards only; INT64_MIN + 30 still fits, so one
    // saturation value is enough here.
    if (__builtin_add_overflow(left, kTournamentGrace, &left)) left = INT64_MAX;
    return left;
}

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}

// True from the start of a download until it finishes, fails or its package is deleted. A pause
// leaves it set, and so does an app that ends midway, which is how showDownloadState knows to take
// the download up again.
std::string startKey(const GameInfo& game) {
    return "slots_download_start_" + std::to_string(game.gameId);
}

// Holds a share of the whole, not a percentage: a notification of 45 is stored as 0.45. Failure
// and pause keep the value; finishing and deleting set it back to 0.
std::string progressKey(const GameInfo& game) {
    return "slots_download_progress_" + std::to_string(game.gameId);
}

// Every name from the server that becomes part of a path must be one plain segment; a machine whose
// name is not has no package on this device.
bool plainName(const GameInfo& game) {
    if (SafePath::isPlainSegment(game.name)) return true;
    eng::log("LobbyPage: machine %d has a name that is not a plain file name; no package", game.gameId);
    return false;
}

eng::TextLabel* label(const std::string& text, const char* font, float size) {
    return eng::TextLabel::create(text, font, size);
}

}  // namespace

LobbyPage* LobbyPage::create() {
    return eng::create<LobbyPage>();
}

bool LobbyPage::init() {
    // initPages uses the arrows, the scroll view and m_winSize without checking them, so a failure
    // here must keep the page from being used at all.
    if (!eng::Layer::init()) return false;
    m_winSize = eng::Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    m_leftArrow = ZQButton::create("ui/lobby/arrow.png", false);
    m_rightArrow = ZQButton::create("ui/lobby/arrow.png", false);
    if (!m_leftArrow || !m_rightArrow) return false;
    m_leftArrow->setPosition(50, m_winSize.height / 2);
    m_leftArrow->addTargetWithActionForControlEvents(this, &LobbyPage::prePage,
                                                     eng::ControlEvent::TouchUpInside);
    m_rightArrow->setPosition(m_winSize.width - 50, m_winSize.height / 2);
    // Both arrows share one picture; the negative scale mirrors it for the right side.
    m_rightArrow->setScaleX(-1);
    m_rightArrow->addTargetWithActionForControlEvents(this, &LobbyPage::nextPage,
                                                      eng::ControlEvent::TouchUpInside);
    for (ZQButton* arrow : {m_leftArrow.get(), m_rightArrow.get()}) {
        // Hidden until initPages knows whether there is a page to turn to.
        arrow->setVisible(false);
        addChild(arrow, 2);
    }

    m_scrollView = eng::ScrollView::create(m_winSize);
    if (!m_scrollView) return false;
    m_scrollView->setDirection(eng::ScrollView::Direction::Horizontal);
    m_scrollView->setPosition(0, 0);
    m_scrollView->setDelegate(this);
    addChild(m_scrollView.get());

    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

// --- building

eng::Sprite* LobbyPage::at(const PageNodes& pages, int row, int col) {
    // A null answer covers a page or column outside the grid as well as a slot that was never
    // filled, so callers need just one check for all of these.
    if (row < 0 || col < 0 || col >= kColumns || static_cast<size_t>(row) >= pages.size()) return nullptr;
    return pages[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
}

SlotsDownloadProgress* LobbyPage::getDownloadWidget(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_progresses.size()) return nullptr;
    return m_progresses[static_cast<size_t>(index)].get();
}

ZQButton* LobbyPage::getDeleteButton(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_deleteButtons.size()) return nullptr;
    return m_deleteButtons[static_cast<size_t>(index)].get();
}

// Sizes the grids from m_pageCount, which must therefore be up to date. The per-page grids and the
// billboard parts get their full size here and are filled by index, while the progress widgets and
// delete buttons start empty and grow as buildSlot appends to them.
void LobbyPage::clearPages() {
    for (PageNodes* pages : {&m_icons, &m_needDownloads, &m_billboards, &m_lockLbs, &m_locks}) {
        pages->assign(static_cast<size_t>(m_pageCount), {});
    }
    m_billboardParts.assign(static_cast<size_t>(m_pageCount) * kColumns, {});
    m_progresses.clear();
    m_deleteButtons.clear();
}

void LobbyPage::initPages(std::vector<GameInfo> games) {
    m_games = std::move(games);
    const int n = static_cast<int>(m_games.size());
    // Rounds up, so a partly filled last page still counts: with five columns, 11 machines give
    // (11 + 4) / 5 = 3 pages, and no machines give 0.
    m_pageCount = (n + kColumns - 1) / kColumns;
    clearPages();
    // m_pageIndex may hold a page from a longer list of machines, and it is used below for the
    // strip's offset, so it has to be brought into range first.
    if (m_pageIndex < 0 || m_pageIndex >= m_pageCount) {
        // Only a page that exists can be shown; without pages there is none at all.
        if (m_pageIndex != 0)
            eng::log("LobbyPage: page %d of %d; showing the first", m_pageIndex, m_pageCount);
        m_pageIndex = 0;
    }

    m_container = eng::Layer::create();
    m_container->ignoreAnchorPointForPosition(true);
    m_container->setContentSize(eng::Size(static_cast<float>(m_pageCount) * kPageWidth, m_winSize.height));
    m_container->setPosition(0, 0);
    m_scrollView->setContainer(m_container.get());
    m_scrollView->setViewSize(m_winSize);
    m_scrollView->setContentSize(m_container->getContentSize());

    // The slots must be built page by page and column by column, because m_progresses and
    // m_deleteButtons are appended to and later read by the index k.
    for (int p = 0; p < m_pageCount; ++p) {
        eng::Sprite* background = eng::Sprite::create("ui/lobby/slots.png");
        // Pages stand kPageWidth apart, whatever the window's width; the window enters only
        // through the centre of the first page.
        background->setPosition(m_winSize.width / 2 + static_cast<float>(p) * kPageWidth,
                                m_winSize.height / 2 - 100);
        m_container->addChild(background, 2);
        for (int i = 0; i < kColumns; ++i) buildSlot(p, i);
    }

    // The container moves left to show later pages, so page p rests at -p * kPageWidth. Set
    // without animation, so the lobby opens directly on its page.
    m_scrollView->setContentOffset(eng::Vec2(-kPageWidth * static_cast<float>(m_pageIndex), 0), false);
    // An empty lobby (the servers' maintenance) has nothing to drag or turn.
    m_scrollView->setTouchEnabled(m_pageCount > 0);
    m_leftArrow->setVisible(m_pageCount > 0);
    m_rightArrow->setVisible(m_pageCount > 0);
}

// Builds one slot, also for the places after the last machine, which get a coming-soon icon and
// hidden widgets. The order matters: the widget, badge and icon have to be registered before the
// machine's state is shown, as those calls look them up by index and may start a download.
void LobbyPage::buildSlot(int page, int column) {
    const int k = page * kColumns + column;
    const size_t row = static_cast<size_t>(page), col = static_cast<size_t>(column);
    eng::Vec2 point(m_winSize.width / 2 + static_cast<float>(page) * kPageWidth, m_winSize.height / 2 - 100);
    // Columns are 214 apart around the page's centre: column 0 stands at -428 and column 1 at
    // -214, while from column 2 on everything is 3 further left, so column 2 stands at -3 and
    // column 4 at 425.
    point = point + eng::Vec2(214.0f * static_cast<float>(column) - 428 - (column >= 2 ? 3.0f : 0.0f), 50);

    SlotsDownloadProgress* widget = SlotsDownloadProgress::create(column);
    const float nudge = column < 2 ? -1.0f : (column == 2 ? -5.5f : 5.0f);
    widget->setPosition(point + eng::Vec2(nudge, -50), column);
    widget->setVisible(false);
    m_container->addChild(widget, 3);
    // Appended for empty places too; leaving one out would shift the widgets of the slots after it
    // against their indices.
    m_progresses.emplace_back(widget);

    eng::Sprite* badge = eng::Sprite::create("ui/needdownload.png");
    badge->setPosition(fixedNeedDownload(point, column));
    badge->setVisible(false);
    m_needDownloads[row][col] = badge;

    eng::Sprite* icon = nullptr;
    const bool machine = k < static_cast<int>(m_games.size());
    // A script machine's own picture comes with its downloaded package, so it starts with the
    // coming-soon frame and showIcon swaps the texture once the package is there.
    if (!machine || m_games[static_cast<size_t>(k)].isLua) {
        icon = eng::Sprite::createWithSpriteFrameName(kComingSoonFrame);
    } else {
        icon = eng::Sprite::createWithSpriteFrameName("slots_icon_" + m_games[static_cast<size_t>(k)].name +
                                                      ".png");
    }
    icon->setPosition(point);
    // Stored before showIcon, showBillboard and showLock run: they fetch the icon through getIcon
    // and draw nothing when it is null.
    m_icons[row][col] = icon;
    m_container->addChild(icon, 0);
    m_container->addChild(badge, 0);

    if (machine) {
        const GameInfo& game = m_games[static_cast<size_t>(k)];
        if (game.isLua) {
            if (checkLuaExist(game)) {
                showIcon(k);
            } else {
                eng::log("name:%s, isLua and don't exist", game.name.c_str());
                // The script package is fetched without a tap, unlike the machine's archive. When
                // it arrives, onDownloadFinished calls showIcon, which completes this slot.
                Singleton<DownloadMgr>::getInstance()->download(game.luaUrl);
            }
        } else {
            showBillboard(page, column);
            showLock(page, column);
            // The tag is what a tap hands to onSlotSelected, so it must be the index into m_games.
            // For a script machine showIcon sets it once the picture has loaded.
            icon->setTag(k);
            showDownloadState(k);
        }
    }

    // Read after the branch above, since showIcon may have given the icon another picture and
    // size. A 200 x 300 icon puts the button at +100, +150, its upper right corner.
    const eng::Size iconSize = icon->getContentSize();
    ZQButton* remove = ZQButton::create("ui/delete_res_btn.png", false);
    remove->setPosition(point + eng::Vec2(iconSize.width / 2, iconSize.height / 2));
    remove->setScale(0.5f);
    // onDeleteRes learns from the tag which machine is meant.
    remove->setTag(k);
    remove->addTargetWithActionForControlEvents(this, &LobbyPage::onDeleteRes,
                                                eng::ControlEvent::TouchUpInside);
    remove->setVisible(false);
    m_container->addChild(remove, 10);
    m_deleteButtons.emplace_back(remove);
}

// Chooses between three states: a package on the device needs nothing but its start flag cleared,
// a download left under way is started again, and otherwise the badge tells the player that a
// download is needed. The machine's widget and badge must already be registered.
void LobbyPage::showDownloadState(int index) {
    const GameInfo& game = m_games[static_cast<size_t>(index)];
    if (checkResExist(game)) {
        setFinishDownload(game);
    } else if (settings()->getBoolForKey(startKey(game), false)) {
        downloadRes(game);
    } else {
        eng::log("id = %d", index);
        if (eng::Sprite* badge = getNeedDownload(index / kColumns, index % kColumns)) badge->setVisible(true);
    }
}

// --- billboards

eng::Vec2 LobbyPage::billboardPoint(int index) const {
    // Billboards hang two thirds of the icon's height above its centre, so 200 for an icon 300
    // high. The height is read at each call, hence an icon whose picture changed needs its new
    // texture before its billboard is placed.
    eng::Sprite* icon = getIcon(index / kColumns, index % kColumns);
    if (!icon) return eng::Vec2();
    const eng::Vec2 p = icon->getPosition();
    return eng::Vec2(p.x, p.y + icon->getContentSize().height * 2 / 3);
}

// Records the new sprite in the slot's single billboard entry without taking an earlier one off
// the strip, so a slot that already has a billboard must go through removeBillboard first, as
// renewBillboard does.
eng::Sprite* LobbyPage::placeBillboard(int index, const std::string& prefix, const eng::Vec2& point) {
    eng::Sprite* billboard = eng::Sprite::createWithSpriteFrameName(prefix + "1.png");
    billboard->setPosition(point);
    eng::Animation* frames =
        eng::Animation::createWithFrameNamePattern(prefix + "%d.png", 1, 2, kBillboardFrameSeconds);
    billboard->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
    m_container->addChild(billboard, 0);
    m_billboards[static_cast<size_t>(index / kColumns)][static_cast<size_t>(index % kColumns)] = billboard;
    return billboard;
}

// Parts lie one layer above the billboard sprite and are recorded per slot, which is how
// removeBillboard can take timers, labels and avatars away together with it.
void LobbyPage::addBillboardPart(int index, eng::Node* part, const eng::Vec2& point) {
    part->setPosition(point);
    m_container->addChild(part, 1);
    m_billboardParts[static_cast<size_t>(index)].emplace_back(part);
}

void LobbyPage::addCountdown(int index, const Tournament& tournament, const eng::Vec2& point) {
    TournamentTimer* timer = TournamentTimer::create(countdownSeconds(tournament), this);
    // Without a timer the billboard still stands and its jackpot label is still added by the
    // caller.
    if (!timer) return;
    addBillboardPart(index, timer, point);
    timer->start();
}

void LobbyPage::addCoinLabel(int index, std::int64_t coins, float fontSize, const eng::Vec2& point) {
    addBillboardPart(index, label("$ " + Util::formatCoins(coins), kFont, fontSize), point);
}

// Places the avatar on the given point and the name nameDrop below it. The name is added even when
// no avatar could be made.
void LobbyPage::addChampion(int index, const Champion& champion, const eng::Vec2& point, float nameDrop) {
    AvatarView* avatar = AvatarView::create(eng::Size(50, 50));
    if (avatar) {
        if (SafePath::isPlainSegment(champion.playerId)) {
            avatar->setAvatarUrl(champion.playerId, champion.avatarId);
        } else {
            // The id names the avatar's cache file: anything else keeps the default picture.
            eng::log("LobbyPage: champion of game %d has an id that is not a plain file name",
                     champion.gameId);
            avatar->setAvatarUrl("", "");
        }
        addBillboardPart(index, avatar, point);
    }
    addBillboardPart(index, label(champion.playerName, kFont, 25), point - eng::Vec2(0, nameDrop));
}

// Empties the slot's billboard and its parts, and does no harm on a slot that has none. The
// references held here keep the nodes alive, so getParent may be asked even of one that has
// already left the strip.
void LobbyPage::removeBillboard(int index) {
    eng::RefPtr<eng::Sprite>& billboard =
        m_billboards[static_cast<size_t>(index / kColumns)][static_cast<size_t>(index % kColumns)];
    if (billboard && billboard->getParent()) billboard->removeFromParent();
    billboard = nullptr;
    for (eng::RefPtr<eng::Node>& part : m_billboardParts[static_cast<size_t>(index)]) {
        if (part->getParent()) part->removeFromParent();
    }
    m_billboardParts[static_cast<size_t>(index)].clear();
}

// A slot shows one billboard, and the first match wins in the order tournament, champion, new,
// high roller, feature, jackpot. A new machine with a jackpot of 500 therefore shows the new flag
// and no amount; a jackpot of 0 shows nothing.
void LobbyPage::showBillboard(int row, int col) {
    const int k = row * kColumns + col;
    if (!getIcon(row, col) || k >= static_cast<int>(m_games.size())) return;
    const GameInfo& game = m_games[static_cast<size_t>(k)];
    const eng::Vec2 point = billboardPoint(k);
    if (game.hasTournament) {
        const eng::Vec2 at = point + eng::Vec2(0, 5);
        placeBillboard(k, kTournamentPrefix, at);
        addCountdown(k, game.tournament, at - eng::Vec2(0, 19));
        addCoinLabel(k, game.tournament.jackPot, 30, at - eng::Vec2(0, 47));
    } else if (game.hasChampion) {
        placeBillboard(k, kChampionPrefix, point);
        addChampion(k, game.champion, point, 42);
    } else if (game.isNew) {
        placeBillboard(k, "flag_new_", point);
    } else if (game.isHighRoller) {
        placeBillboard(k, "flag_high_", point);
    } else if (game.isFeature) {
        placeBillboard(k, "flag_feature_", point);
    } else if (game.jackpot >= 1) {
        placeBillboard(k, "jackpot_", point);
        addCoinLabel(k, game.jackpot, 34, point - eng::Vec2(0, 4));
    }
}

// A game may stand in several slots, so updates for one game go to every index returned. An
// unknown id gives an empty list, which makes both resetTourFlag versions do nothing.
std::vector<int> LobbyPage::slotsOfGame(int gameId) const {
    std::vector<int> slots;
    for (size_t k = 0; k < m_games.size(); ++k) {
        if (m_games[k].gameId == gameId) slots.push_back(static_cast<int>(k));
    }
    return slots;
}

// Returns the billboard's point so that the caller can hang the new countdown, label or avatar on
// it.
eng::Vec2 LobbyPage::renewBillboard(int index, const std::string& prefix) {
    removeBillboard(index);
    const eng::Vec2 point = billboardPoint(index);
    placeBillboard(index, prefix, point);
    return point;
}

void LobbyPage::resetTourFlag(const Tournament& tournament) {
    for (int index : slotsOfGame(tournament.gameId)) {
        const eng::Vec2 point = renewBillboard(index, kTournamentPrefix);
        addCountdown(index, tournament, point - eng::Vec2(0, 45));
        addCoinLabel(index, tournament.jackPot, 30, point - eng::Vec2(0, 18));
    }
}

void LobbyPage::resetTourFlag(const Champion& champion) {
    for (int index : slotsOfGame(champion.gameId)) {
        // renewBillboard runs as an argument and so before addChampion starts; the old parts are
        // gone by the time the new ones are recorded.
        addChampion(index, champion, renewBillboard(index, kChampionPrefix), 42);
    }
}

// --- locks

bool LobbyPage::isLocked(const GameInfo& game) const {
    // The required level itself is enough: with a restriction of 10, level 9 is locked and level
    // 10 is not.
    return Singleton<DataCenter>::getInstance()->level < game.level_restriction;
}

void LobbyPage::showLock(int row, int col) {
    const int k = row * kColumns + col;
    eng::Sprite* icon = getIcon(row, col);
    if (!icon || k >= static_cast<int>(m_games.size())) return;
    const GameInfo& game = m_games[static_cast<size_t>(k)];
    // A slot without a lock keeps null entries in m_locks and m_lockLbs, which getLockTip passes
    // on to onSlotSelected.
    if (!isLocked(game)) return;

    const eng::Vec2 point = icon->getPosition();
    eng::Sprite* padlock = eng::Sprite::create("ui/lobby/lobby_lock.png");
    padlock->setPosition(point + eng::Vec2(-48, 145));
    m_container->addChild(padlock, 3);
    m_locks[static_cast<size_t>(row)][static_cast<size_t>(col)] = padlock;
    icon->setColor(kLockedTint);

    eng::Sprite* tip = eng::Sprite::createWithSpriteFrameName("lock_tip.png");
    tip->setPosition(point.x + 12, point.y + icon->getContentSize().height / 3 + 25);
    // Being hidden also marks the tip as idle: onSlotSelected starts the fades only on a tip that
    // is not visible.
    tip->setVisible(false);
    tip->setOpacity(0);
    m_container->addChild(tip, 3);
    m_lockLbs[static_cast<size_t>(row)][static_cast<size_t>(col)] = tip;

    char text[32];
    std::snprintf(text, sizeof text, "LEVEL %d", game.level_restriction);
    eng::TextLabel* level = label(text, "Arial", 22);
    level->setScaleX(0.85f);
    level->setColor(kLockLabelColor);
    level->enableOutline(kLockLabelColor, 1.5f);
    // The label is given its own opacity and, in onSlotSelected, its own fades that run beside
    // those of the tip it belongs to. The two sets of times must stay equal or text and background
    // will part.
    level->setOpacity(0);
    const eng::Size tipSize = tip->getContentSize();
    level->setPosition(tipSize.width / 2 + 5, tipSize.height / 2 - 2);
    tip->addChild(level, 1, kLockLabelTag);
}

void LobbyPage::hideLockLb(eng::Node*, eng::Sprite* tip) {
    // Last step of the tip's sequence. Without it the faded-out tip would still count as visible
    // and later taps would never show it again.
    if (tip) tip->setVisible(false);
}

// --- touches

eng::Vec2 LobbyPage::stripPoint() const {
    // Icons are placed in strip coordinates, so the touch has to be shifted by the pages left of
    // the current one: on page 2 a touch at x = 100 becomes 100 + 2 * kPageWidth. It works with
    // the page index, not the strip's current offset, so small movements under the finger do not
    // change the icon that is hit.
    return convertToNodeSpace(m_touchBegin) + eng::Vec2(kPageWidth * static_cast<float>(m_pageIndex), 0);
}

bool LobbyPage::touchBeganOnIcon() const {
    const eng::Vec2 p = stripPoint();
    for (int i = 0; i < kColumns; ++i) {
        eng::Sprite* icon = getIcon(m_pageIndex, i);
        if (icon && icon->getBoundingBox().containsPoint(p)) return true;
    }
    return false;
}

bool LobbyPage::onTouchBegan(eng::Touch* touch) {
    // Both the tap test and the direction of a drag are measured from this point, so it stays
    // unchanged until the next touch begins.
    m_touchBegin = touch->getLocation();
    m_moved = false;
    return true;
}

void LobbyPage::onTouchMoved(eng::Touch* touch) {
    // Once a touch counts as a drag it stays one, even if the finger returns to where it began;
    // otherwise such a drag would open a machine.
    if (m_pageCount == 0 || m_moved) return;
    if (touchBeganOnIcon()) {
        // A touch on an icon may become a tap, so it is allowed to wander sideways by up to
        // kTapSlack.
        m_moved = std::fabs(touch->getLocation().x - m_touchBegin.x) > kTapSlack;
    } else {
        // Off the icons there is nothing to tap, so the first movement already makes it a drag.
        m_moved = true;
    }
    arrowBtnlock();
}

void LobbyPage::onTouchCancelled(eng::Touch*) {
    m_moved = false;
}

void LobbyPage::scrollTo(float x) {
    const eng::Vec2 target(x, 0);
    // Animates only when there is a distance to cover; a strip already in place is just set to the
    // same offset.
    m_scrollView->setContentOffset(target, m_scrollView->getContentOffset() != target);
}

void LobbyPage::onTouchEnded(eng::Touch* touch) {
    if (m_pageCount == 0) {
        m_moved = false;
        return;
    }
    // The offset at which the current page stands still, taken before m_pageIndex may change
    // below.
    const float rest = -kPageWidth * static_cast<float>(m_pageIndex);
    if (m_moved) {
        // The scroll view would otherwise go on gliding and work against the offset set here.
        m_scrollView->stopDeceleration();
        const float x = m_scrollView->getContentOffset().x;
        // How far the strip stands from a page boundary, with the sign of the offset. A finger
        // cannot drag a whole page on one screen, so the boundary it settles on is the one of the
        // page shown next to the current one: the strip goes to that page's own offset, so offset
        // and page index never part, not even by a fraction of a pixel.
        const int e = static_cast<int>(std::trunc(x)) % static_cast<int>(kPageWidth);
        // The remainder keeps the offset's sign. Were kPageWidth 960 and kTurnDistance 100, page 2
        // pulled right by 150 would stand at -1770, giving e = -810 and turn = 860: as -810 >=
        // -860 the page turns. Pulled by just 50, e is -870 and the strip goes back.
        const int turn = static_cast<int>(kPageWidth) - kTurnDistance;
        if (touch->getLocation().x > m_touchBegin.x) {
            if (e >= -turn && e <= -1) {
                m_pageIndex = (m_pageIndex < 1 ? m_pageCount : m_pageIndex) - 1;
                scrollTo(-kPageWidth * static_cast<float>(m_pageIndex));
            } else if (e < kTurnDistance) {
                // Reached by a pull to the right that was too short, and by a strip standing
                // exactly on a boundary, where e is 0.
                scrollTo(rest);
            } else {
                // The first page pulled right: the last page, at once.
                m_pageIndex = m_pageCount - 1;
                // The last page lies at the far end of the strip, so an animation would run
                // through all the pages between.
                m_scrollView->setContentOffset(eng::Vec2(static_cast<float>(1 - m_pageCount) * kPageWidth, 0),
                                               false);
            }
        } else if (e > -kTurnDistance) {
            // For a pull to the left e is minus the distance pulled, so this is a pull shorter
            // than kTurnDistance.
            scrollTo(rest);
        } else {
            // Past the last page comes the first. With a single page the index stays 0 and the
            // strip returns to its place.
            m_pageIndex = m_pageIndex == m_pageCount - 1 ? 0 : m_pageIndex + 1;
            scrollTo(-kPageWidth * static_cast<float>(m_pageIndex));
        }
    } else {
        eng::log("now page: %d", m_pageIndex);
        // A tap may have moved the strip a little under the finger: it goes back to its page.
        m_scrollView->stopDeceleration();
        scrollTo(rest);
        if (m_deleteMode) {
            // While the delete buttons are shown, a tap on the strip ends that mode and opens no
            // machine.
            setDeleteMode(false);
        } else {
            const eng::Vec2 p = stripPoint();
            for (int i = 0; i < kColumns; ++i) {
                eng::Sprite* icon = getIcon(m_pageIndex, i);
                if (icon && icon->getBoundingBox().containsPoint(p)) onSlotSelected(icon->getTag());
            }
        }
    }
    m_moved = false;
    // Undoes the lock that onTouchMoved set, after drags and taps alike.
    arrowBtnUnlock();
}

// --- arrows

void LobbyPage::arrowBtnlock() {
    m_leftArrow->setEnabled(false);
    m_rightArrow->setEnabled(false);
}

void LobbyPage::arrowBtnUnlock() {
    m_leftArrow->setEnabled(true);
    m_rightArrow->setEnabled(true);
}

void LobbyPage::turnTo(int page, float x) {
    SoundManager::getInstance()->playSound("sound/click", false);
    arrowBtnlock();
    // A glide left over from an earlier drag would compete with the animated move to the new page.
    m_scrollView->stopDeceleration();
    m_pageIndex = page;
    m_scrollView->setContentOffset(eng::Vec2(x, 0), true);
    // With an older unlock still pending, the arrows would come back before this turn's pause is
    // over. It has to be stopped before the new one runs, because both carry the same tag.
    stopActionByTag(kArrowUnlockTag);
    eng::Action* unlock = eng::Sequence::create(eng::DelayTime::create(kArrowPause),
                                                eng::CallFunc::create(this, &LobbyPage::arrowBtnUnlock));
    unlock->setTag(kArrowUnlockTag);
    runAction(unlock);
}

void LobbyPage::prePage(eng::Ref*) {
    // Without pages the wrap below would give page -1.
    if (m_pageCount == 0) return;
    // Wraps round: with three pages, page 0 is followed by page 2, and the strip runs back through
    // page 1.
    const int page = m_pageIndex < 1 ? m_pageCount - 1 : m_pageIndex - 1;
    turnTo(page, -kPageWidth * static_cast<float>(page));
}

void LobbyPage::nextPage(eng::Ref*) {
    if (m_pageCount == 0) return;
    const int page = m_pageIndex >= m_pageCount - 1 ? 0 : m_pageIndex + 1;
    turnTo(page, -kPageWidth * static_cast<float>(page));
}

// --- selection

void LobbyPage::onSlotSelected(int index) {
    if (index < 0 || index >= static_cast<int>(m_games.size())) return;
    // A copy, so the machine's data outlives a delegate that gives this page a new list of
    // machines.
    const GameInfo game = m_games[static_cast<size_t>(index)];
    eng::log("onSlotsSelected: %s", game.name.c_str());
    const int row = index / kColumns, col = index % kColumns;

    if (isLocked(game)) {
        eng::Sprite* tip = getLockTip(row, col);
        if (!tip) eng::log("!!!!!!!!!!!!!!!!  %d, %d m_lockLbs is NULL", row, col);
        eng::log("name: %s, level: %d", game.name.c_str(), game.level_restriction);
        // The tip takes 1 + 3 + 1 = 5 seconds to come and go; taps during that time change
        // nothing.
        if (tip && !tip->isVisible()) {
            tip->setVisible(true);
            tip->stopAllActions();
            tip->runAction(eng::Sequence::create(
                eng::FadeIn::create(1), eng::DelayTime::create(3), eng::FadeOut::create(1),
                eng::CallFuncWithNodeAndData::create(this, &LobbyPage::hideLockLb, tip)));
            if (eng::Node* level = tip->getChildByTag(kLockLabelTag)) {
                level->stopAllActions();
                level->runAction(eng::Sequence::create(eng::FadeIn::create(1), eng::DelayTime::create(3),
                                                       eng::FadeOut::create(1)));
            }
        }
        return;
    }

    if (game.isLua) {
        // A script machine needs two packages, its scripts and its archive. Without the scripts
        // neither the version check nor the archive is looked at.
        if (!checkLuaExist(game)) return;
        if (game.availableVersion > build::kAppVersion) {
            SoundManager::getInstance()->playSound("sound/click", false);
            if (UpgradeDialog* dialog = UpgradeDialog::create(eng::CallFunc::create([] {}))) dialog->show();
            return;
        }
    }

    if (checkResExist(game)) {
        // The scripts are loaded before the delegate hears of the choice, so that they are there
        // when it opens the machine. For a machine named "abc" they come from "abclua/abc.zip"
        // under the download folder.
        if (game.isLua) {
            eng::log("gameId == %s", game.name.c_str());
            if (eng::LuaEngine* engine = eng::LuaEngine::current()) {
                (void)engine->loadChunksFromZip(downloadRoot() + game.name + "lua/" + game.name + ".zip");
            }
        }
        if (m_delegate) m_delegate->onGameSelected(game);
        // Saved at once: the next lobby opens on this page even if the machine never comes back.
        settings()->setIntegerForKey("current_page", m_pageIndex);
        settings()->save();
        eng::log("fileExist");
    } else {
        // The same call starts a download and pauses a running one, so repeated taps on a missing
        // machine switch between the two.
        downloadRes(game);
    }
}

void LobbyPage::onTimeOver() {
    if (m_delegate) m_delegate->onMatchTimeUp();
}

// --- packages

std::string LobbyPage::downloadRoot() const {
    // Names are appended to this path without a separator, so it has to end with one.
    return PlatformAPI::getExtpath();
}

eng::Vec2 LobbyPage::fixedNeedDownload(const eng::Vec2& point, int column) {
    // Small horizontal corrections for each column; column 1, for example, moves the badge 7 to
    // the right. An index outside the table leaves the point as it is.
    static constexpr float kNudge[kColumns] = {2, 7, 2, 0, 3};
    if (column < 0 || column >= kColumns) return point;
    return point + eng::Vec2(kNudge[column], 0);
}

bool LobbyPage::checkResExist(const GameInfo& game) const {
    if (!plainName(game)) return false;
    // A package counts as present when its folder holds a file named after the version: "abc" in
    // version 3 needs "abc/3". When the server raises the version to 4 that file is missing, and
    // the machine asks for a download again.
    const std::string root = downloadRoot();
    return eng::FileUtils::getInstance()->isFileExist(root + game.name + "/" +
                                                      std::to_string(game.zipVersion));
}

bool LobbyPage::checkLuaExist(const GameInfo& game) const {
    if (!plainName(game)) return false;
    // The scripts have a folder and a version of their own: "abc" in script version 3 is looked up
    // as "abclua/3".
    const std::string root = downloadRoot();
    return eng::FileUtils::getInstance()->isFileExist(root + game.name + "lua/" +
                                                      std::to_string(game.luaVersion));
}

void LobbyPage::setStartDownload(const GameInfo& game) {
    settings()->setBoolForKey(startKey(game), true);
    settings()->save();
}

// Clears the start flag and nothing more. It is also called for failed downloads and for packages
// found on the device, so it must not be read as a record of success.
void LobbyPage::setFinishDownload(const GameInfo& game) {
    settings()->setBoolForKey(startKey(game), false);
    settings()->save();
}

float LobbyPage::getDownloadProgress(const GameInfo& game) const {
    return settings()->getFloatForKey(progressKey(game), 0.0f);
}

void LobbyPage::setDownloadProgress(const GameInfo& game, float progress) {
    settings()->setFloatForKey(progressKey(game), progress);
    settings()->save();
}

void LobbyPage::downloadRes(const GameInfo& game) {
    eng::log("downloadRes: %s", game.name.c_str());
    if (game.zipUrl.empty()) {
        // Every machine without an address would move with it, and there is nothing to fetch.
        eng::log("downloadRes: machine %d has no archive address", game.gameId);
        return;
    }
    DownloadMgr* downloads = Singleton<DownloadMgr>::getInstance();
    // Machines may share one archive, so each slot with this address is switched along with the
    // tapped one. The widget's own state decides the direction: stopped starts, running pauses.
    for (size_t k = 0; k < m_games.size(); ++k) {
        const GameInfo& same = m_games[k];
        if (same.zipUrl != game.zipUrl) continue;
        const int index = static_cast<int>(k);
        SlotsDownloadProgress* widget = getDownloadWidget(index);
        // While initPages is still building, slots further on have no widget yet and are passed
        // over.
        if (!widget) continue;
        if (widget->isStopped()) {
            widget->setVisible(true);
            widget->resume();
            // Written before the download is asked for, because a failure inside that request
            // clears the flag and would otherwise be overwritten.
            setStartDownload(same);
            // A fresh download shows "WAITING", a resumed one its last percent.
            widget->setProgress(getDownloadProgress(same));
            // Last: a download that cannot start fails inside this call, and its failure must find
            // the widget running to leave it idle.
            downloads->download(same.zipUrl);
        } else {
            // A pause leaves the start flag and the saved progress alone, so the next lobby takes
            // the download up again.
            downloads->stop(same.zipUrl);
            widget->setVisible(true);
            widget->stop();
        }
        if (eng::Sprite* badge = getNeedDownload(index / kColumns, index % kColumns))
            badge->setVisible(false);
    }
}

void LobbyPage::onEnter() {
    eng::Layer::onEnter();
    // The page listens just while it is on the stage. What happened to a package at other times is
    // picked up by showDownloadState when the slots are built.
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &LobbyPage::onDownloadProgress, "DOWNLOAD_PROGRESS_CHANGED");
    notifier->addObserver(this, &LobbyPage::onDownloadFinished, "DOWNLOAD_FINISHED");
    notifier->addObserver(this, &LobbyPage::onDownloadFailed, "DOWNLOAD_FAILED");
}

void LobbyPage::onExit() {
    eng::Notifier::getInstance()->removeAllObservers(this);
    eng::Layer::onExit();
}

namespace {

// The address a download notification carries; empty when it carries none.
std::string notifiedUrl(eng::Ref* object) {
    // The casts accept a null object and give null for a wrong type, so a notification of another
    // shape ends as an empty address.
    auto* info = dynamic_cast<eng::Dictionary*>(object);
    auto* url = info ? dynamic_cast<eng::String*>(info->get("url")) : nullptr;
    return url ? url->value() : std::string();
}

// A widget whose download ended: hidden, and stopped without the paused look.
void setIdle(SlotsDownloadProgress* widget) {
    if (!widget) return;
    widget->setStopped(true);
    widget->setVisible(false);
}

}  // namespace

void LobbyPage::onDownloadProgress(eng::Ref* object) {
    const std::string url = notifiedUrl(object);
    auto* info = dynamic_cast<eng::Dictionary*>(object);
    auto* progress = info ? dynamic_cast<DownloadProgress*>(info->get("progress")) : nullptr;
    // An empty address would match each machine that has none, and a value that is not finite
    // would end up in the saved settings.
    if (url.empty() || !progress || !std::isfinite(progress->getValue())) return;
    const float share = progress->getValue() / 100;
    for (size_t k = 0; k < m_games.size(); ++k) {
        const GameInfo& game = m_games[k];
        SlotsDownloadProgress* widget = getDownloadWidget(static_cast<int>(k));
        if (url == game.zipUrl) {
            if (widget) widget->setProgress(share);
            setDownloadProgress(game, share);
        } else if (url == game.luaUrl) {
            // Script downloads move the widget but are not saved, since the stored progress
            // belongs to the archive. If both addresses were equal, the archive's branch would be
            // taken.
            if (widget) widget->setProgress(share);
        }
    }
}

void LobbyPage::onDownloadFinished(eng::Ref* object) {
    eng::log("LobbyPage:onDownloadFinished");
    const std::string url = notifiedUrl(object);
    if (url.empty()) return;
    for (size_t k = 0; k < m_games.size(); ++k) {
        const GameInfo& game = m_games[k];
        const int index = static_cast<int>(k);
        if (url == game.zipUrl) {
            setFinishDownload(game);
            // Back to 0 so that a later download of this machine starts as a fresh one and not at
            // the last percent of this one.
            setDownloadProgress(game, 0);
            setIdle(getDownloadWidget(index));
        } else if (url == game.luaUrl) {
            // With the scripts now on the device, showIcon can replace the coming-soon picture and
            // add the billboard, lock and tag that buildSlot left out.
            showIcon(index);
        }
    }
}

void LobbyPage::onDownloadFailed(eng::Ref* object) {
    eng::log("LobbyPage:ondownloadFailed");
    const std::string url = notifiedUrl(object);
    if (url.empty()) return;
    for (size_t k = 0; k < m_games.size(); ++k) {
        const GameInfo& game = m_games[k];
        if (url != game.zipUrl && url != game.luaUrl) continue;
        // Nothing runs any more: the next tap starts the download again instead of pausing it.
        setIdle(getDownloadWidget(static_cast<int>(k)));
        // With the flag cleared the next lobby shows the download badge and does not start by
        // itself. The saved progress stays, so another try begins at the last percent shown.
        setFinishDownload(game);
    }
}

// Finishes a script machine's slot once its package is on the device. It looks for the picture
// under the standard name, then under the name the server gave, and asks for the package again
// when neither exists; the end of that download leads back here.
void LobbyPage::showIcon(int index) {
    if (index < 0 || index >= static_cast<int>(m_games.size())) return;
    const GameInfo game = m_games[static_cast<size_t>(index)];
    if (!plainName(game)) return;
    const std::string folder = downloadRoot() + game.name + "lua/";
    const eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string file = folder + "slots_icon_" + game.name + ".png";
    if (!files->isFileExist(file)) {
        file.clear();
        if (SafePath::isPlainSegment(game.iconName)) {
            if (files->isFileExist(folder + game.iconName)) file = folder + game.iconName;
        } else if (!game.iconName.empty()) {
            eng::log("showIcon: machine %d has an icon name that is not a plain file name", game.gameId);
        }
    }
    if (file.empty()) {
        eng::log("no icon file");
        Singleton<DownloadMgr>::getInstance()->download(game.luaUrl);
        return;
    }
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture || texture->isPlaceholder()) {
        eng::log("showIcon: %s cannot be loaded; removed", file.c_str());
        // With the unreadable picture gone, a later call no longer finds it and can fall back to
        // the other name or to a new download.
        PlatformAPI::removeFileAtPath(file.c_str());
        settings()->setBoolForKey(game.luaUrl, false);
        settings()->save();
        return;
    }
    const int row = index / kColumns, col = index % kColumns;
    eng::Sprite* icon = getIcon(row, col);
    if (!icon) return;
    icon->setTexture(texture);
    // The sprite still has the rectangle of the coming-soon frame; without the new one it would
    // show a cut-out of the picture. It also comes before the billboard and lock, which are placed
    // by the icon's height.
    icon->setTextureRect(eng::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
    showBillboard(row, col);
    showLock(row, col);
    icon->setTag(index);
    showDownloadState(index);
}

void LobbyPage::onDeleteRes(eng::Ref* sender) {
    SoundManager::getInstance()->playClick();
    auto* button = dynamic_cast<eng::Node*>(sender);
    // A sender that is not a node gives -1, which the range check turns away.
    const int index = button ? button->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(m_games.size())) return;
    // Kept as a copy because the answer comes later, when m_games may hold another list.
    m_deleteGame = m_games[static_cast<size_t>(index)];
    char text[512];
    // Output is bounded by the buffer, so a very long display name cuts the question short.
    std::snprintf(text, sizeof text,
                  "Are you sure to delete the game resource of slot \"%s\" to get more storage? After "
                  "deletion, you need to download it AGAIN to play it.",
                  m_deleteGame.displayName.c_str());
    ConfirmDialog* dialog = ConfirmDialog::create(
        "Delete Game Resource", text, "ui/dialog/rate_game/yes_btn.png", "ui/dialog/rate_game/later_btn.png",
        eng::CallFunc::create(this, &LobbyPage::deleteConfirmAction), nullptr);
    if (dialog) dialog->show();
}

void LobbyPage::deleteConfirmAction() {
    const GameInfo game = m_deleteGame;
    // Looks the machine up by its id, since its index may have changed while the dialog was open.
    // If it is no longer listed, the buttons are left alone but the saved state and the files are
    // still removed.
    for (size_t k = 0; k < m_games.size(); ++k) {
        if (m_games[k].gameId != game.gameId) continue;
        const int index = static_cast<int>(k);
        if (ZQButton* button = getDeleteButton(index)) button->setVisible(false);
        if (eng::Sprite* badge = getNeedDownload(index / kColumns, index % kColumns)) badge->setVisible(true);
        break;
    }
    // The download is told to stop before the files are removed, so that it is not still being
    // asked to write what is deleted below.
    if (!game.zipUrl.empty()) Singleton<DownloadMgr>::getInstance()->stop(game.zipUrl);
    settings()->setBoolForKey(startKey(game), false);
    settings()->setFloatForKey(progressKey(game), 0.0f);
    settings()->save();
    // The settings are reset in any case, but a name that is not one plain segment must never
    // reach the two removals, which delete whatever path they are given.
    if (!plainName(game)) return;
    const std::string root = downloadRoot();
    if (root.empty()) {
        // The paths would name the app's working folder.
        eng::log("deleteConfirmAction: no download folder");
        return;
    }
    PlatformAPI::removeFileAtPath((root + game.name + ".zip").c_str());
    PlatformAPI::emptyDir((root + game.name).c_str());
}

void LobbyPage::setDeleteMode(bool on) {
    m_deleteMode = on;
    for (size_t k = 0; k < m_deleteButtons.size(); ++k) {
        ZQButton* button = m_deleteButtons[k].get();
        if (!button) continue;
        // Asks the file system at each switch, so a package that arrived or went since then is
        // counted correctly. Places after the last machine have a button too, hence the check
        // against m_games.
        const bool present = k < m_games.size() && checkResExist(m_games[k]);
        button->setVisible(on && present);
    }
}

void LobbyPage::onClearCache() {
    eng::log("onClearCache");
    SoundManager::getInstance()->playClick();
    // The mode lasts until a tap on the strip ends it in onTouchEnded; turning pages leaves it on.
    setDeleteMode(true);
}
