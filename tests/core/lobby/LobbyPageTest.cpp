// The lobby's pages of machines on the manual clock: the layout of a short list, drags and arrows
// that turn and wrap round, taps that select and drags that do not, an empty lobby that ignores
// every touch, billboards by priority with their countdowns and labels, level locks with their tip,
// billboards replaced later, champions' pictures, what a tap does with the machine's packages, and
// the machine downloads: the widget through a stalled, trickled and resumed archive from a loopback
// server, a script machine's icon, the deletion mode and downloads that fail.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../download/DownloadTestSupport.h"
#include "ArtFixtures.h"
#include "Files.h"
#include "LobbyFixture.h"
#include "LoopbackServer.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "dialog/ConfirmDialog.h"
#include "dialog/UpgradeDialog.h"
#include "download/CurlDown.h"
#include "download/DownloadMgr.h"
#include "lobby/LobbyPage.h"
#include "lobby/SlotsDownloadProgress.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "text/TextLabel.h"
#include "widgets/AvatarView.h"
#include "widgets/TournamentTimer.h"
#include "widgets/ZQButton.h"

using namespace lobby_test;
using testnet::LoopbackServer;

namespace {

// Stands in for the lobby scene and keeps what the page reports: the ids of opened machines in the
// order of the calls, and how often a countdown ran out. It outlives a rebuilt page, so a test
// that builds several pages has to clear `selected` itself when it compares the whole list.
struct Recorder : LobbyPageDelegate {
    std::vector<int> selected;
    int timeUps = 0;
    void onGameSelected(GameInfo info) override { selected.push_back(info.gameId); }
    void onMatchTimeUp() override { ++timeUps; }
};

// Between icons 0 (x 2 to 102) and 1 (x 216 to 316) of a page, at the icons' height.
const eng::Vec2 kBetweenIcons(160, 270);

// Holds one page at a time together with the helpers that touch it in window coordinates and
// search its strip. The helpers read m_page without a check, so a test has to call build() before
// it uses them.
class LobbyPageTest : public LobbyTest {
protected:
    // Built as the lobby scene builds it: at the window centre, the stored page first.
    LobbyPage* build(std::vector<GameInfo> games, int page = 0) {
        // A test may build more than once. The old page leaves the scene first, so that two pages
        // do not lie over each other and both get the touches. Icons, widgets and labels taken
        // from the earlier page must not be used after this line.
        if (m_page) m_page->removeFromParent();
        m_page = LobbyPage::create();
        EXPECT_NE(m_page, nullptr);
        m_page->setPosition(480, 320);
        m_scene->addChild(m_page);
        // The page index and the delegate are set before initPages. The tests expect the strip to
        // stand at the stored page as soon as build() returns, for example at -2272 for page 2,
        // and an index with no page behind it to have become 0.
        m_page->setPageIndex(page);
        m_page->setDelegate(&m_rec);
        m_page->initPages(std::move(games));
        return m_page;
    }
    // Zero on page 0 and one page width further to the left for each later page: -1136 on page 1,
    // -2272 on page 2. While a finger drags, the finger's distance is added, so 142 px to the
    // right from page 1 reads -994.
    float offset() const { return m_page->getScrollView()->getContentOffset().x; }
    // True only when both arrows can be pressed. An EXPECT_FALSE on it therefore shows that at
    // least one arrow rests, not that both do.
    bool arrowsEnabled() const {
        return m_page->getLeftArrow()->isEnabled() && m_page->getRightArrow()->isEnabled();
    }
    static std::string frameOf(eng::Sprite* sprite) {
        eng::SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
        return frame ? frame->getName() : "<none>";
    }
    // A point on the icon's lower half in window coordinates (the arrows cover the top of the icons
    // at the window's edges).
    eng::Vec2 onIcon(int row, int col) const {
        // The point is taken from the icon's present place in the window, so it stays right after
        // a page turn, provided the scroll has ended. A quarter of the height from the bottom of a
        // 100 px icon centred at y 270 is y 245, well below the arrows' centre at 320.
        eng::Sprite* icon = m_page->getIcon(row, col);
        const eng::Size size = icon->getContentSize();
        return icon->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 4));
    }
    // Down at `from`, then whole-pixel moves of 10 px and the rest, as a finger gives them.
    void dragBy(const eng::Vec2& from, const eng::Vec2& by) {
        // The finger is left down, so a test can look at the strip and the arrows in the middle of
        // a drag. The caller ends the touch with touchUp or touchCancel.
        m_h.touchDown(from);
        // The longer axis sets the number of steps. A drag of 142 px gives moves at 10, 20 and so
        // on to 140 and then the last one at 142, while one of 5 px skips the loop and gives a
        // single move. A drag of zero length still sends one move.
        const float length = std::max(std::fabs(by.x), std::fabs(by.y));
        for (int done = 10; static_cast<float>(done) < length; done += 10) {
            m_h.touchMove(from + by * (static_cast<float>(done) / length));
        }
        m_h.touchMove(from + by);
    }
    void tapAt(const eng::Vec2& p) {
        m_h.touchDown(p);
        m_h.touchUp(p);
    }
    template <class T>
    std::vector<T*> inStrip() {
        // The search starts at the strip's container and not at the scene, so labels and sprites
        // that stand outside the strip are not counted.
        return m_h.findAll<T>(m_page->getContainer());
    }
    std::vector<eng::TextLabel*> labelsShowing(const std::string& text) {
        std::vector<eng::TextLabel*> out;
        for (eng::TextLabel* l : inStrip<eng::TextLabel>()) {
            // The whole text has to match. The champions' test depends on this, because the name
            // of the champion with the empty id, "name ", is also the beginning of all the others.
            if (l->getString() == text) out.push_back(l);
        }
        return out;
    }
    std::vector<eng::TextLabel*> labelsStartingWith(const std::string& prefix) {
        std::vector<eng::TextLabel*> out;
        for (eng::TextLabel* l : inStrip<eng::TextLabel>()) {
            // rfind with position 0 can match at the very start only, which makes it a test for a
            // prefix. "$ 500" matches "$ ", while a text with "$ " further in does not.
            if (l->getString().rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    int clicks() {
        // Counts from the beginning of the recorded calls, so the tests take a number before the
        // action and compare the difference.
        int n = 0;
        for (const eng::AudioCall& c : m_h.audioCalls()) n += c.file == "sound/click.mp3" ? 1 : 0;
        return n;
    }

    Recorder m_rec;
    // A plain pointer to the page that build() put under m_scene. It is null until the first build
    // and is replaced by each later one.
    LobbyPage* m_page = nullptr;
};

TEST_F(LobbyPageTest, SevenMachinesFillTwoPagesAndTheRestIsComingSoon) {
    std::vector<GameInfo> games = machines(7);
    for (const GameInfo& g : games) installArt(g);
    build(games);

    // Five machines fit on a page, so seven need two pages and leave three slots over. Slot k is
    // page * 5 + column: machine7 is k 6, on page 1 in column 1, and k 7 to 9 are coming-soon
    // slots.
    ASSERT_EQ(m_page->getPageCount(), 2);
    EXPECT_TRUE(m_page->getLeftArrow()->isVisible());
    EXPECT_TRUE(m_page->getRightArrow()->isVisible());
    EXPECT_EQ(m_page->getLeftArrow()->getPosition(), eng::Vec2(50, 320));
    EXPECT_EQ(m_page->getRightArrow()->getPosition(), eng::Vec2(910, 320));
    EXPECT_FLOAT_EQ(m_page->getRightArrow()->getScaleX(), -1);
    EXPECT_EQ(m_page->getContainer()->getContentSize(), eng::Size(2 * 1136, 640));

    // Column centres within a page, followed by the small shifts of the badge and of the widget
    // for each column. On page 1 the same column stands 1136 further on, so column 0 is at 52 +
    // 1136 = 1188. The columns are unevenly spaced, so the values cannot be replaced by one step
    // width.
    const float xs[] = {52, 266, 477, 691, 905};
    const float badgeNudge[] = {2, 7, 2, 0, 3};
    const float widgetNudge[] = {-1, -1, -5.5f, 5, 5};
    for (int page = 0; page < 2; ++page) {
        for (int col = 0; col < 5; ++col) {
            SCOPED_TRACE("page " + std::to_string(page) + " column " + std::to_string(col));
            const int k = page * 5 + col;
            eng::Sprite* icon = m_page->getIcon(page, col);
            ASSERT_NE(icon, nullptr);
            const eng::Vec2 point(xs[col] + 1136.0f * static_cast<float>(page), 270);
            EXPECT_EQ(icon->getPosition(), point);
            EXPECT_EQ(m_page->getNeedDownload(page, col)->getPosition(),
                      point + eng::Vec2(badgeNudge[col], 0));
            // Widgets and delete buttons are counted through all pages by k, while icons and
            // badges are asked for by page and column. The coming-soon slots have widgets and
            // buttons too, hidden ones, and the first index past the ten slots gives null.
            SlotsDownloadProgress* widget = m_page->getDownloadWidget(k);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->getPosition(), point + eng::Vec2(widgetNudge[col], -50));
            EXPECT_FALSE(widget->isVisible());
            EXPECT_TRUE(widget->isStopped());
            ZQButton* remove = m_page->getDeleteButton(k);
            ASSERT_NE(remove, nullptr);
            EXPECT_EQ(remove->getTag(), k);
            EXPECT_FALSE(remove->isVisible());
            EXPECT_EQ(remove->getPosition(), point + eng::Vec2(50, 50)) << "the icon's top right corner";
            if (k < 7) {
                EXPECT_EQ(frameOf(icon), "slots_icon_machine" + std::to_string(k + 1) + ".png");
                EXPECT_EQ(icon->getTag(), k);
            } else {
                EXPECT_EQ(frameOf(icon), "slots_icon_comingsoon.png");
                // The tag decides whether a tap can select: a machine's icon carries its slot
                // index k, a coming-soon icon the invalid tag. The taps on page 1 below rely on
                // this.
                EXPECT_EQ(icon->getTag(), eng::kInvalidTag);
            }
        }
    }
    EXPECT_EQ(m_page->getDownloadWidget(10), nullptr);

    // Page 1: the coming-soon slots select nothing, the last machine opens and the page is kept.
    m_page->nextPage();
    // The turn is a scroll that takes time. The taps below need the strip at rest, because onIcon
    // works from the icon's position at the moment it is called.
    m_h.advance(0.5);
    ASSERT_EQ(offset(), -1136);
    for (int col = 2; col < 5; ++col) tapAt(onIcon(1, col));
    EXPECT_TRUE(m_rec.selected.empty());
    EXPECT_FALSE(m_h.log().contains("onSlotsSelected"));
    tapAt(onIcon(1, 1));
    EXPECT_EQ(m_rec.selected, std::vector<int>{7});
    EXPECT_TRUE(m_h.log().contains("onSlotsSelected: machine7"));
    EXPECT_TRUE(m_h.log().contains("fileExist"));
    // The default of -1 cannot be taken for a stored page, so a key that was not written fails
    // here instead of passing as page 0.
    EXPECT_EQ(m_h.flushedSettings()->getIntegerForKey("current_page", -1), 1) << "flushed with the choice";
}

TEST_F(LobbyPageTest, DragsSettleTurnAndWrapRound) {
    struct Case {
        const char* what;
        int startPage;
        float dx;
        int endPage;
        float endOffset;
        bool animated;
    };
    // The cases stand on both sides of the limit: 142 px, which equals 1136 / 8, goes back and 143
    // px turns. The two ends differ: right of page 0 the last page is set without a scroll, while
    // left of the last page scrolls back to the first. The half-pixel drags show that the strip
    // ends on a page's own offset and does not keep the fraction of the finger.
    const Case cases[] = {
        {"page 1, right 142: stays", 1, 142, 1, -1136, true},
        {"page 1, right 143: previous", 1, 143, 0, 0, true},
        {"page 1, left 142: stays", 1, -142, 1, -1136, true},
        {"page 1, left 143: next", 1, -143, 2, -2272, true},
        {"page 0, right 142: stays", 0, 142, 0, 0, true},
        {"page 0, right 143: the last page at once", 0, 143, 2, -2272, false},
        {"page 2, left 143: back to the first, animated", 2, -143, 0, 0, true},
        {"page 2, left 142: stays", 2, -142, 2, -2272, true},
        {"page 1, right 143.5 (a finger between pixels): on page 0's own offset", 1, 143.5f, 0, 0, true},
        {"page 1, left 143.5: on page 2's own offset", 1, -143.5f, 2, -2272, true},
        {"page 1, left 100.5: back on its own offset", 1, -100.5f, 1, -1136, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameInfo> games = machines(11);
        for (const GameInfo& g : games) installArt(g);
        build(games, c.startPage);
        // Checked before the drag, so that a wrong start page is not taken for a wrong turn.
        ASSERT_EQ(offset(), -1136.0f * static_cast<float>(c.startPage));

        // The touch starts in the gap between two icons, so none of these drags can count as a tap
        // on an icon, not even the short ones that go back.
        dragBy(kBetweenIcons, eng::Vec2(c.dx, 0));
        EXPECT_FALSE(arrowsEnabled()) << "arrows wait for the finger";
        EXPECT_FLOAT_EQ(offset(), -1136.0f * static_cast<float>(c.startPage) + c.dx) << "the strip follows";
        m_h.touchUp(kBetweenIcons + eng::Vec2(c.dx, 0));
        EXPECT_EQ(m_page->getPageIndex(), c.endPage);
        EXPECT_TRUE(arrowsEnabled());
        if (c.animated) {
            // No time has passed since the finger went up, so a scrolled strip still stands where
            // the drag left it. From page 1 after 143 px to the right that is -993, and 0 is
            // reached only once the clock moves.
            EXPECT_NE(offset(), c.endOffset) << "scrolled, not set";
        } else {
            EXPECT_EQ(offset(), c.endOffset) << "set at once";
        }
        m_h.advance(1.0);
        EXPECT_FLOAT_EQ(offset(), c.endOffset);
        EXPECT_TRUE(m_rec.selected.empty()) << "a drag selects nothing";
    }
}

TEST_F(LobbyPageTest, ATapMayMoveSeventyPixelsFromAnIconButADragBetweenIconsNeverSelects) {
    std::vector<GameInfo> games = machines(5);
    for (const GameInfo& g : games) installArt(g);
    struct Case {
        const char* what;
        bool fromIcon;
        eng::Vec2 move;
        bool selects;
    };
    // The limit counts sideways movement and includes 70 itself: 70 px either way selects and 71
    // does not. 100 px straight up still selects, though the finger has left the icon. A touch
    // that began between the icons selects nothing, however short it is.
    const Case cases[] = {
        {"70 px right from an icon", true, {70, 0}, true},
        {"70 px left from an icon", true, {-70, 0}, true},
        {"71 px right from an icon", true, {71, 0}, false},
        {"100 px up from an icon (the up point is off the icon)", true, {0, 100}, true},
        {"5 px from between icons", false, {5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(games);
        // The recorder is shared by all the cases, so an id left from the case before would spoil
        // the comparison of the whole list.
        m_rec.selected.clear();
        const eng::Vec2 from = c.fromIcon ? onIcon(0, 1) : kBetweenIcons;
        dragBy(from, c.move);
        EXPECT_FALSE(arrowsEnabled()) << "from the first move";
        m_h.touchUp(from + c.move);
        // The touch begins on column 1, which holds the second machine, hence the id 2.
        EXPECT_EQ(m_rec.selected, c.selects ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_TRUE(arrowsEnabled());
        m_h.advance(1.0);
        EXPECT_EQ(m_page->getPageIndex(), 0);
        // Even a touch that counts as a tap has pulled the strip with it, by up to 70 px here, so
        // the page has to bring the strip back as well as select.
        EXPECT_FLOAT_EQ(offset(), 0) << "the strip is back on its page";
    }
}

TEST_F(LobbyPageTest, ArrowsTurnWrapRoundAndRestAfterATurn) {
    // Eleven machines make three pages, 5 + 5 + 1, with the indices 0 to 2. No art is installed,
    // since turning pages does not depend on the packages.
    build(machines(11));
    const int before = clicks();
    m_h.tap(m_page->getLeftArrow());
    EXPECT_EQ(m_page->getPageIndex(), 2) << "left of the first page is the last";
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(arrowsEnabled());
    // The clock runs at 60 frames a second: 11 frames are about 0.183 s and the twelfth makes 0.2
    // s. The two checks hold the end of the arrows' rest to a single frame.
    m_h.frames(11);
    EXPECT_FALSE(arrowsEnabled()) << "0.18 s after the turn";
    m_h.frames(1);
    EXPECT_TRUE(arrowsEnabled()) << "0.2 s after the turn";
    m_h.advance(0.5);
    EXPECT_FLOAT_EQ(offset(), -2272);

    m_h.tap(m_page->getLeftArrow());
    // No time is let pass between the two taps. If the second one counted, the index would go from
    // 2 to 0 instead of stopping at 1.
    m_h.tap(m_page->getLeftArrow());
    EXPECT_EQ(m_page->getPageIndex(), 1) << "the second tap came while the arrows rested";
    m_h.advance(0.5);
    m_h.tap(m_page->getRightArrow());
    m_h.advance(0.5);
    m_h.tap(m_page->getRightArrow());
    EXPECT_EQ(m_page->getPageIndex(), 0) << "right of the last page is the first";
    m_h.advance(0.5);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_TRUE(m_rec.selected.empty());

    // One page: both arrows stay on it.
    build(machines(3));
    // With a single page the previous and the next page are both page 0, so wrapping round must
    // give the same index again and leave the strip at 0.
    m_page->prePage();
    m_h.advance(0.5);
    EXPECT_EQ(m_page->getPageIndex(), 0);
    EXPECT_FLOAT_EQ(offset(), 0);
    m_page->nextPage();
    m_h.advance(0.5);
    EXPECT_EQ(m_page->getPageIndex(), 0);
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(LobbyPageTest, AnEmptyLobbyHasNoPagesAndIgnoresEveryTouch) {
    build({}, 2);  // a stored page that no longer exists
    EXPECT_EQ(m_page->getPageCount(), 0);
    EXPECT_EQ(m_page->getPageIndex(), 0);
    EXPECT_FALSE(m_page->getLeftArrow()->isVisible());
    EXPECT_FALSE(m_page->getRightArrow()->isVisible());
    EXPECT_EQ(m_page->getIcon(0, 0), nullptr);
    const int before = clicks();

    tapAt(kBetweenIcons);
    // 300 px either way is far beyond the 142 px at which a lobby with machines would turn, so
    // these drags would move the page if the empty lobby did not ignore them.
    m_h.drag(kBetweenIcons, kBetweenIcons + eng::Vec2(300, 0));
    m_h.drag(kBetweenIcons + eng::Vec2(300, 0), kBetweenIcons);
    // The finger stays down here, so the next check sees the strip in the middle of a drag. The
    // touchCancel after it ends the touch, which also covers the cancel path without any pages.
    dragBy(kBetweenIcons, eng::Vec2(40, 0));
    EXPECT_EQ(m_page->getScrollView()->getContentOffset(), eng::Vec2(0, 0)) << "not even under the finger";
    m_h.touchCancel(kBetweenIcons);
    tapAt(eng::Vec2(50, 320));
    tapAt(eng::Vec2(910, 320));
    m_page->prePage();
    m_page->nextPage();
    // Called directly, because there is no icon to tap. Slot 0 has no machine behind it and the
    // call has to return without reading one.
    m_page->onSlotSelected(0);
    m_h.advance(1.0);

    EXPECT_EQ(m_page->getScrollView()->getContentOffset(), eng::Vec2(0, 0)) << "nothing moved";
    EXPECT_EQ(m_page->getPageIndex(), 0);
    EXPECT_EQ(clicks(), before);
    EXPECT_FALSE(m_h.log().contains("now page")) << "no page was read";
    EXPECT_TRUE(m_rec.selected.empty());
}

TEST_F(LobbyPageTest, BillboardsFollowTheirPriorityAndAnimate) {
    using Set = void (*)(GameInfo&);
    struct Case {
        const char* what;
        Set set;
        std::string prefix;  // empty: no billboard
        float lift;
    };
    // Each case but the last two sets two properties, and the first one named must win. Together
    // they give the order new, high roller, feature, jackpot, with the tournament and the champion
    // each ahead of new. No case sets a tournament and a champion together, so their order is not
    // pinned here. A jackpot of 0 without flags gives no billboard.
    const Case cases[] = {
        {"tournament and new", [](GameInfo& g) { g.hasTournament = g.isNew = true; }, "tournament_", 5},
        {"champion and new", [](GameInfo& g) { g.hasChampion = g.isNew = true; }, "slots_king_", 0},
        {"new and high roller", [](GameInfo& g) { g.isNew = g.isHighRoller = true; }, "flag_new_", 0},
        {"high roller and feature", [](GameInfo& g) { g.isHighRoller = g.isFeature = true; }, "flag_high_",
         0},
        {"feature and a jackpot", [](GameInfo& g) { g.isFeature = true, g.jackpot = 5; }, "flag_feature_", 0},
        {"jackpot 1", [](GameInfo& g) { g.jackpot = 1; }, "jackpot_", 0},
        {"jackpot 0, no flags", [](GameInfo&) {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameInfo g = machine(1);
        c.set(g);
        build({g});
        eng::Sprite* billboard = m_page->getBillboard(0, 0);
        if (c.prefix.empty()) {
            EXPECT_EQ(billboard, nullptr);
            continue;
        }
        ASSERT_NE(billboard, nullptr);
        EXPECT_EQ(billboard->getParent(), m_page->getContainer());
        // The billboard stands two thirds of the icon's 100 px above the icon's centre: 270 +
        // 66.67 = 336.67. A tournament's billboard is 5 higher, at 341.67.
        EXPECT_EQ(billboard->getPosition(), eng::Vec2(52, 270 + 100.0f * 2 / 3 + c.lift));
        EXPECT_EQ(frameOf(billboard), c.prefix + "1.png");
        // The picture changes every 0.3 s, which is 18 frames. 17 frames still show picture 1, the
        // next one shows picture 2, and 18 more come back to picture 1, so the animation is a loop
        // of two.
        m_h.frames(17);
        EXPECT_EQ(frameOf(billboard), c.prefix + "1.png") << "0.28 s";
        m_h.frames(1);
        EXPECT_EQ(frameOf(billboard), c.prefix + "2.png") << "0.3 s";
        m_h.frames(18);
        EXPECT_EQ(frameOf(billboard), c.prefix + "1.png") << "0.6 s: round again";
    }
}

TEST_F(LobbyPageTest, TournamentAndJackpotBillboardsCarryTheirCountdownAndCoins) {
    GameInfo tour = machine(1);
    tour.hasTournament = true;
    tour.tournament.gameId = 1;
    tour.tournament.tourServerTime = 1700000000;
    // The page counts from the server's time to the end and adds 30 s: 3600 + 30 = 3630 s, shown
    // as days, hours, minutes and seconds, "00:01:00:30". The device's clock plays no part in the
    // expected text.
    tour.tournament.endTime = 1700000000 + 3600;
    tour.tournament.jackPot = 1000000;
    GameInfo pot = machine(2);
    pot.jackpot = 1000000;
    build({tour, pot});

    const eng::Vec2 top = m_page->getBillboard(0, 0)->getPosition();
    std::vector<TournamentTimer*> timers = inStrip<TournamentTimer>();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0]->getString(), "00:01:00:30") << "the end plus 30 s";
    EXPECT_EQ(timers[0]->getPosition(), top - eng::Vec2(0, 19));
    m_h.advance(1.0);
    EXPECT_EQ(timers[0]->getString(), "00:01:00:29") << "counting at once";

    std::vector<eng::TextLabel*> coins = labelsStartingWith("$ ");
    ASSERT_EQ(coins.size(), 2u);
    for (eng::TextLabel* l : coins) EXPECT_EQ(l->getString(), "$ 1,000,000");
    const eng::Vec2 potTop = m_page->getBillboard(0, 1)->getPosition();
    // Both labels read "$ 1,000,000", so they can be told apart only by position and font size.
    // The flags also make the check independent of the order in which the search finds them.
    bool tourLabel = false, potLabel = false;
    for (eng::TextLabel* l : coins) {
        if (l->getPosition() == top - eng::Vec2(0, 47) && l->getFontSize() == 30) tourLabel = true;
        if (l->getPosition() == potTop - eng::Vec2(0, 4) && l->getFontSize() == 34) potLabel = true;
    }
    EXPECT_TRUE(tourLabel) << "the tournament's prize under its countdown";
    EXPECT_TRUE(potLabel) << "the jackpot under its billboard";
    // Server times far apart either way give the longest or no countdown, never an overflow.
    struct Extreme {
        std::int64_t end, server;
        const char* shown;
    };
    // Each pair breaks a simple end - server + 30 in its own way. INT64_MAX minus -1 overflows in
    // the subtraction, INT64_MAX - 10 only when the 30 is added, and INT64_MIN minus 1 goes below
    // the range. -40 + 30 = -10 does not overflow but is already past. Too long shows as 99 days
    // and 23:59:59, too short as zero.
    for (const Extreme& e : {Extreme{INT64_MAX, -1, "99:23:59:59"}, Extreme{INT64_MAX - 10, 0, "99:23:59:59"},
                             Extreme{INT64_MIN, 1, "00:00:00:00"}, Extreme{-40, 0, "00:00:00:00"}}) {
        SCOPED_TRACE(e.shown);
        Tournament far;
        far.gameId = 2;
        far.endTime = e.end;
        far.tourServerTime = e.server;
        m_page->resetTourFlag(far);
        TournamentTimer* shown = nullptr;
        for (TournamentTimer* t : inStrip<TournamentTimer>()) {
            // The tournament goes to the machine with id 2, in column 1 at x 266. The first
            // machine keeps its own countdown at x 52, so the right one has to be picked by its
            // position.
            if (t->getPositionX() == 266) shown = t;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getString(), e.shown);
    }
}

TEST_F(LobbyPageTest, ALockedMachineShowsItsTipOnceForFiveSecondsAndOpensNothing) {
    dc()->level = 5;
    GameInfo locked = machine(1);
    // With the player at level 5, a restriction of 10 locks and one of 5 does not: a machine is
    // locked only when its restriction is above the player's level.
    locked.level_restriction = 10;
    GameInfo open = machine(2);
    open.level_restriction = 5;
    // The locked machine has its package as well, so the lock is the only thing left that can keep
    // it from opening.
    installArt(locked);
    installArt(open);
    build({locked, open});

    eng::Sprite* padlock = m_page->getLock(0, 0);
    ASSERT_NE(padlock, nullptr);
    EXPECT_EQ(padlock->getResourceName(), "ui/lobby/lobby_lock.png");
    EXPECT_EQ(padlock->getPosition(), eng::Vec2(52 - 48, 270 + 145));
    EXPECT_EQ(m_page->getIcon(0, 0)->getColor(), eng::Color3B(192, 192, 192));
    EXPECT_EQ(m_page->getLock(0, 1), nullptr) << "level 5 of 5 is open";
    EXPECT_EQ(m_page->getLockTip(0, 1), nullptr);
    EXPECT_EQ(m_page->getIcon(0, 1)->getColor(), eng::Color3B(255, 255, 255));

    eng::Sprite* tip = m_page->getLockTip(0, 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(frameOf(tip), "lock_tip.png");
    EXPECT_EQ(tip->getPosition(), eng::Vec2(52 + 12, 270 + 100.0f / 3 + 25));
    EXPECT_FALSE(tip->isVisible());
    auto* level = dynamic_cast<eng::TextLabel*>(tip->getChildByTag(LobbyPage::kLockLabelTag));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "LEVEL 10");
    EXPECT_EQ(level->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(level->getScaleX(), 0.85f);
    EXPECT_EQ(level->getColor(), eng::Color3B(255, 248, 88));
    EXPECT_TRUE(level->hasOutline());
    // The label has its own opacity besides the tip's. Both are checked through the whole course,
    // because a label that did not fade with its tip would stay behind or appear too early.
    EXPECT_EQ(level->getOpacity(), 0);

    tapAt(onIcon(0, 0));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(m_h.log().contains("name: machine1, level: 10"));
    m_h.advance(1.0);
    EXPECT_EQ(tip->getOpacity(), 255);
    EXPECT_EQ(level->getOpacity(), 255);
    m_h.advance(1.0);
    // If this tap started the course again, the tip would still be there at 7 s. It has to begin
    // fading after 3.9 s and be hidden at 5 s, both counted from the first tap.
    tapAt(onIcon(0, 0));  // 2 s in: the tip keeps its course
    m_h.advance(1.9);
    EXPECT_EQ(tip->getOpacity(), 255) << "3.9 s after the first tap";
    EXPECT_TRUE(tip->isVisible());
    m_h.advance(0.6);
    EXPECT_LT(tip->getOpacity(), 255);
    EXPECT_TRUE(tip->isVisible());
    m_h.advance(0.5);
    EXPECT_FALSE(tip->isVisible()) << "hidden 5 s after the first tap";
    EXPECT_EQ(tip->getOpacity(), 0);
    EXPECT_EQ(level->getOpacity(), 0);
    EXPECT_TRUE(m_rec.selected.empty()) << "a locked machine opens nothing";
    // The lock is checked before the package: the line that a tap on an open machine logs about
    // its files must not appear.
    EXPECT_FALSE(m_h.log().contains("fileExist"));

    tapAt(onIcon(0, 1));
    EXPECT_EQ(m_rec.selected, std::vector<int>{2});
}

TEST_F(LobbyPageTest, ANewBillboardTakesTheOldCountdownAndLabelsAway) {
    // Machine 4 stands in slot 1, so id and slot differ. resetTourFlag has to find the slot by the
    // game id and must not use the id as an index.
    GameInfo g = machine(4);
    g.hasTournament = true;
    g.tournament.gameId = 4;
    g.tournament.endTime = -27;  // the first countdown ends 3 s after the build, then tells
    g.tournament.jackPot = 500;
    build({machine(1), g});

    Tournament later;
    later.gameId = 4;
    later.endTime = 100;
    later.jackPot = 7000;
    m_page->resetTourFlag(later);
    // The same tournament is sent twice on purpose. Each call has to clear what the one before put
    // there, or the checks below would find two countdowns and two labels.
    m_page->resetTourFlag(later);

    std::vector<TournamentTimer*> timers = inStrip<TournamentTimer>();
    ASSERT_EQ(timers.size(), 1u) << "one countdown";
    const eng::Vec2 top = m_page->getBillboard(0, 1)->getPosition();
    EXPECT_EQ(top, eng::Vec2(266, 270 + 100.0f * 2 / 3)) << "no extra lift";
    // 100 + 30 = 130 s, which is 2 minutes and 10 seconds. The countdown and the coins also stand
    // at other distances from the billboard than in a freshly built page: 45 and 18 here against
    // 19 and 47 there.
    EXPECT_EQ(timers[0]->getString(), "00:00:02:10");
    EXPECT_EQ(timers[0]->getPosition(), top - eng::Vec2(0, 45));
    std::vector<eng::TextLabel*> coins = labelsStartingWith("$ ");
    ASSERT_EQ(coins.size(), 1u) << "one label";
    EXPECT_EQ(coins[0]->getString(), "$ 7,000");
    EXPECT_EQ(coins[0]->getPosition(), top - eng::Vec2(0, 18));
    int billboards = 0;
    for (eng::Sprite* s : inStrip<eng::Sprite>())
        billboards += frameOf(s).rfind("tournament_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(billboards, 1);
    // Ten seconds reach well past the end of the first countdown but not that of the new one at
    // 130 s, so any call counted here could come only from a countdown that should be gone.
    m_h.advance(10.0);
    EXPECT_EQ(m_rec.timeUps, 0) << "the first countdown was taken away before its end";

    // A champion replaces the tournament, countdown and all; another machine is left alone.
    Champion champion;
    champion.gameId = 4;
    champion.playerId = "p9";
    champion.playerName = "Ada";
    m_page->resetTourFlag(champion);
    EXPECT_TRUE(inStrip<TournamentTimer>().empty());
    EXPECT_TRUE(labelsStartingWith("$ ").empty());
    EXPECT_EQ(frameOf(m_page->getBillboard(0, 1)), "slots_king_1.png");
    EXPECT_EQ(inStrip<AvatarView>().size(), 1u);
    ASSERT_EQ(labelsStartingWith("Ada").size(), 1u);
    EXPECT_EQ(labelsStartingWith("Ada")[0]->getPosition(), top - eng::Vec2(0, 42));
    EXPECT_EQ(m_page->getBillboard(0, 0), nullptr);

    // A countdown that does run out tells the lobby once.
    Tournament shortOne;
    shortOne.gameId = 4;
    // -28 + 30 leaves 2 s. The call is expected between 2.9 s and 3.1 s, about a second after
    // those 2 s are up, and the last 5 s show that it is not repeated.
    shortOne.endTime = -28;
    m_page->resetTourFlag(shortOne);
    EXPECT_TRUE(inStrip<AvatarView>().empty());
    m_h.advance(2.9);
    EXPECT_EQ(m_rec.timeUps, 0);
    m_h.advance(0.2);
    EXPECT_EQ(m_rec.timeUps, 1);
    m_h.advance(5.0);
    EXPECT_EQ(m_rec.timeUps, 1);
}

TEST_F(LobbyPageTest, AChampionWhoseIdIsNotAPlainNameKeepsTheDefaultPicture) {
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    const std::string png = m_h.writableDir() + "face.png";
    ASSERT_TRUE(testing_support::art::writePng(png, 20, 20));
    server.serveBytes("/face.png", testing_support::readFile(png));
    struct Case {
        const char* id;
        bool fetched;
    };
    // The id becomes the name of the cached picture file, so an id with a slash, a bare ".." or an
    // empty one must not reach the file system. Only "p1" is a plain name.
    const Case cases[] = {{"../x", false}, {"a/b", false}, {"..", false}, {"", false}, {"p1", true}};
    std::vector<GameInfo> games;
    for (const Case& c : cases) {
        GameInfo g = machine(static_cast<int>(games.size()) + 1);
        g.hasChampion = true;
        g.champion.playerId = c.id;
        // All champions share one picture, and the query carries the game id. The server's list of
        // requests then tells whose picture was asked for: "for=5" belongs to the fifth case,
        // "p1".
        g.champion.avatarId = server.url("/face.png?for=" + std::to_string(g.gameId));
        g.champion.playerName = std::string("name ") + c.id;
        games.push_back(g);
    }
    build(games);
    ASSERT_TRUE(m_h.settle(10.0));

    std::vector<AvatarView*> avatars = inStrip<AvatarView>();
    ASSERT_EQ(avatars.size(), games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(std::string("champion \"") + cases[i].id + "\"");
        eng::Sprite* billboard = m_page->getBillboard(0, static_cast<int>(i));
        ASSERT_NE(billboard, nullptr);
        AvatarView* avatar = nullptr;
        for (AvatarView* a : avatars) {
            if (a->getPosition() == billboard->getPosition()) avatar = a;
        }
        ASSERT_NE(avatar, nullptr) << "the avatar stands on the billboard";
        // The width on screen is 50 whatever the picture's own size. The fetched picture is 20 px
        // wide, so its scale has to be 2.5.
        EXPECT_EQ(avatar->getContentSize().width * avatar->getScaleX(), 50);
        if (cases[i].fetched) {
            EXPECT_EQ(avatar->getResourceName(), m_avatars + "p1.avatar");
        } else {
            EXPECT_EQ(avatar->getResourceName(), AvatarView::kDefaultPicture);
        }
        // The name is shown for each champion, also where the picture was refused.
        EXPECT_EQ(labelsShowing(std::string("name ") + cases[i].id).size(), 1u);
    }
    std::vector<std::string> requested;
    for (const testnet::Request& r : server.requests()) requested.push_back(r.rawQuery);
    EXPECT_EQ(requested, std::vector<std::string>{"for=5"}) << "only the plain id's picture is fetched";
    std::vector<std::string> files;
    // The walk covers the whole writable folder and not just the avatars' folder, since an id such
    // as "../x" would have put its file beside that folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_h.writableDir())) {
        if (entry.path().extension() == ".avatar") files.push_back(entry.path().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{m_avatars + "p1.avatar"}) << "no other cache file anywhere";
}

TEST_F(LobbyPageTest, ATapOpensAPresentMachineAndAsksForAMissingOne) {
    std::vector<GameInfo> games = machines(4);
    installArt(games[0]);
    // Both flags are set before the build, as an earlier visit would have left them. Machine 1 has
    // its package, so its flag is out of date and is cleared. Machine 2 has none, so its download
    // starts again during the build.
    m_h.settings().setBoolForKey("slots_download_start_1", true);  // finished since: cleared
    m_h.settings().setBoolForKey("slots_download_start_2", true);  // left running: resumed
    build(games);

    auto flushed = m_h.flushedSettings();
    // The default is true, so the check passes only if false was really stored. A key that is
    // merely absent would fail.
    EXPECT_FALSE(flushed->getBoolForKey("slots_download_start_1", true));
    EXPECT_TRUE(m_h.log().contains("downloadRes: machine2")) << "resumed without a tap";
    EXPECT_FALSE(m_page->getNeedDownload(0, 0)->isVisible());
    EXPECT_FALSE(m_page->getNeedDownload(0, 1)->isVisible());
    EXPECT_TRUE(m_page->getNeedDownload(0, 2)->isVisible());
    EXPECT_TRUE(m_h.log().contains("id = 2"));
    EXPECT_TRUE(m_page->getNeedDownload(0, 3)->isVisible());

    tapAt(onIcon(0, 2));
    EXPECT_TRUE(m_h.log().contains("downloadRes: machine3"));
    EXPECT_TRUE(m_rec.selected.empty()) << "a missing package opens nothing";
    // Machine 2 is being fetched and machine 3 has just been asked for, yet a machine that has its
    // package still opens at once.
    tapAt(onIcon(0, 0));
    EXPECT_EQ(m_rec.selected, std::vector<int>{1});

    // The deletion mode: the next tap ends it and opens nothing.
    const int before = clicks();
    m_page->onClearCache();
    EXPECT_TRUE(m_page->isDeleteMode());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(m_h.log().contains("onClearCache"));
    // This tap is used up by leaving the mode: the list of opened machines stays as it was, and
    // only the following tap opens machine 1 a second time.
    tapAt(onIcon(0, 0));
    EXPECT_FALSE(m_page->isDeleteMode());
    EXPECT_EQ(m_rec.selected, std::vector<int>{1});
    tapAt(onIcon(0, 0));
    EXPECT_EQ(m_rec.selected, (std::vector<int>{1, 1}));
}

TEST_F(LobbyPageTest, LuaMachinesNeedTheirPackageAndAnAppNewEnough) {
    auto lua = [](int id, int version) {
        GameInfo g = machine(id);
        g.isLua = true;
        g.luaVersion = 2;
        g.luaUrl = "http://127.0.0.1:1/" + g.name + "lua.zip";
        g.availableVersion = version;
        return g;
    };
    // The three differ in one thing each: the first has no script package, the second needs
    // version 623, the third has its package and needs 622. That 622 opens and 623 brings up the
    // dialog places the running app's version exactly between the two.
    GameInfo missing = lua(1, 622), newer = lua(2, 623), ready = lua(3, 622);
    for (const GameInfo& g : {newer, ready}) {
        installLua(g);
        installArt(g);
    }
    // The art alone is installed for this one, which shows that a script machine is not ready
    // without its script package.
    installArt(missing);
    build({missing, newer, ready});

    EXPECT_TRUE(m_h.log().contains("name:machine1, isLua and don't exist"));
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(frameOf(m_page->getIcon(0, col)), "slots_icon_comingsoon.png");
        EXPECT_EQ(m_page->getIcon(0, col)->getTag(), eng::kInvalidTag) << "no tag before its icon loads";
    }
    const int before = clicks();
    // The slots are selected by index, because without a loaded icon they carry no tag and a tap
    // would not get through to the checks on package and version.
    m_page->onSlotSelected(0);
    EXPECT_TRUE(m_rec.selected.empty());
    EXPECT_EQ(m_h.find<UpgradeDialog>(), nullptr);

    m_page->onSlotSelected(1);
    EXPECT_TRUE(m_rec.selected.empty());
    EXPECT_EQ(clicks(), before + 1);
    // The dialog is looked for after one more frame, not directly after the call.
    m_h.frames(1);
    EXPECT_NE(m_h.find<UpgradeDialog>(), nullptr) << "a newer app is needed";

    m_page->onSlotSelected(2);
    EXPECT_EQ(m_rec.selected, std::vector<int>{3});
    EXPECT_TRUE(m_h.log().contains("gameId == machine3"));
}

TEST_F(LobbyPageTest, PackagePresenceNeedsAPlainNameAndTheMarkerFile) {
    build({});
    GameInfo g = machine(1);
    EXPECT_FALSE(m_page->checkResExist(g));
    installArt(g);
    EXPECT_TRUE(m_page->checkResExist(g));
    // The marker is a file in the package's folder whose name is the version, so a package of
    // version 3 does not count once the machine asks for version 4.
    g.zipVersion = 4;
    EXPECT_FALSE(m_page->checkResExist(g)) << "another version's marker";

    g.luaVersion = 9;
    EXPECT_FALSE(m_page->checkLuaExist(g));
    installLua(g);
    EXPECT_TRUE(m_page->checkLuaExist(g));

    // A name that climbs out of the download root finds nothing, even where the file is.
    std::filesystem::create_directories(m_h.writableDir() + "outside");
    // The marker really exists at the place to which "../outside" leads. A plain check for the
    // file would therefore succeed, and the false below can come only from refusing the name.
    std::ofstream(m_h.writableDir() + "outside/3") << "ok";
    GameInfo climbing = machine(2);
    climbing.name = "../outside";
    EXPECT_FALSE(m_page->checkResExist(climbing));
    EXPECT_TRUE(m_h.log().contains("not a plain file name"));
}

// --- machine downloads against a loopback archive server

class LobbyDownloadTest : public LobbyPageTest {
protected:
    void SetUp() override {
        LobbyPageTest::SetUp();
        ASSERT_TRUE(m_server.running());
        // The failing downloads go through their retries in real time. Delays of 1 to 8 ms let
        // them give up well within the 10 s that runUntil allows.
        CurlDown::RetryPolicy quick;
        quick.firstDelay = std::chrono::milliseconds(1);
        quick.maxDelay = std::chrono::milliseconds(8);
        CurlDown::setRetryPolicy(quick);
    }
    void TearDown() override {
        // Downloads stop before the server lets go of held answers, so that a released answer does
        // not start further work on a page that is about to disappear. The retry policy is static
        // and would carry over to other tests, so its default is put back at the end.
        Singleton<DownloadMgr>::getInstance()->stopAll();
        // Nothing held from now on, a request still on its way included.
        m_server.resetModes();
        m_server.release();
        LobbyPageTest::TearDown();
        CurlDown::setRetryPolicy(CurlDown::RetryPolicy());
    }

    // Zeus with its archive on the server: the version file and enough bytes to report on the way.
    GameInfo zeus(int id = 4, const std::string& name = "zeus") {
        GameInfo g = machine(id);
        g.name = name;
        g.displayName = "Zeus";
        g.zipUrl = m_server.url("/zeus.zip");
        return g;
    }
    void serveZeus() {
        // One archive carries the marker files of two machines, "zeus" and "zeus4", so unpacking
        // it once makes both present. The file named "3" in each folder is the marker for version
        // 3.
        m_server.serveBytes("/zeus.zip",
                            download_test::makeZip({{"zeus/3", "3", false},
                                                    {"zeus/bg.png", download_test::noise(300000, 3), false},
                                                    {"zeus4/3", "3", false}}));
    }
    // Frames with real time passing until `done` holds (or 10 s went by).
    bool runUntil(const std::function<bool()>& done) {
        // The limit is measured on the real clock and not on the manual one, because the transfer
        // goes on in real time while the page moves only with the frames. Each round gives both
        // their turn: one frame, then 1 ms of sleep. False means that time ran out, so callers
        // wrap the call in an assertion.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_h.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void post(const char* name, const std::string& url, float percent = -1) {
        eng::Dictionary* info = eng::Dictionary::create();
        info->set("url", eng::String::create(url));
        // A negative percent leaves the progress out of the notification, so zero can still be
        // sent as a real report.
        if (percent >= 0) info->set("progress", DownloadProgress::create(percent));
        eng::Notifier::getInstance()->postNotification(name, info);
    }
    static DownloadTask* running() { return Singleton<DownloadMgr>::getInstance()->currentTask(); }
    std::vector<std::string> rangesAsked() const {
        std::vector<std::string> out;
        for (const testnet::Request& r : m_server.requests()) {
            // Only GET requests are listed, so that a request of another kind cannot upset a
            // comparison of the whole list.
            if (r.method == "GET") out.push_back(r.range);
        }
        return out;
    }
    bool startFlag(int id) {
        // Reads the flushed settings, so it tells what would survive a restart. A key that is
        // absent counts as not started.
        return m_h.flushedSettings()->getBoolForKey("slots_download_start_" + std::to_string(id), false);
    }
    float storedProgress(int id) {
        // The default of -1 separates an absent key from a stored 0, and a finished or deleted
        // download is expected to store 0.
        return m_h.flushedSettings()->getFloatForKey("slots_download_progress_" + std::to_string(id), -1);
    }
    std::string shown(int index) { return m_page->getDownloadWidget(index)->getText()->getString(); }

    testnet::LoopbackServer m_server;
};

TEST_F(LobbyDownloadTest, ATapStartsPausesAndResumesTheArtDownloadWithItsWidget) {
    serveZeus();
    testnet::Mode stalled;
    // The server holds its answer back, so no real report can come between and overwrite the
    // percent that this test posts by hand.
    stalled.hold = true;
    m_server.setMode("/zeus.zip", stalled);
    // Two machines behind one archive move together.
    const GameInfo first = zeus(), twin = zeus(5, "zeus4");
    build({first, twin});
    ASSERT_TRUE(m_page->getNeedDownload(0, 0)->isVisible());

    tapAt(onIcon(0, 0));
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getUrl(), first.zipUrl);
    // Only the first icon was tapped. Both machines change because they share the archive's
    // address, and each keeps a start flag under its own id.
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        SlotsDownloadProgress* widget = m_page->getDownloadWidget(k);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_FALSE(widget->isStopped());
        EXPECT_EQ(shown(k), "WAITING");
        EXPECT_FLOAT_EQ(widget->getCoverRing()->getPercentage(), 100);
        EXPECT_FALSE(m_page->getNeedDownload(0, k)->isVisible());
    }
    EXPECT_TRUE(startFlag(4));
    EXPECT_TRUE(startFlag(5));
    EXPECT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(10)));

    // The percent goes out in three forms: cut to "37%" in the text, 100 - 37.9 = 62.1 on the
    // cover ring, and as the fraction 0.379 in the settings. The stored fraction is what a resumed
    // download shows first.
    post("DOWNLOAD_PROGRESS_CHANGED", first.zipUrl, 37.9f);
    SlotsDownloadProgress* widget = m_page->getDownloadWidget(0);
    EXPECT_EQ(shown(0), "37%") << "cut, not rounded";
    EXPECT_EQ(shown(1), "37%");
    EXPECT_NEAR(widget->getCoverRing()->getPercentage(), 62.1f, 1e-3);
    EXPECT_NEAR(widget->getPauseRing()->getPercentage(), 37.9f, 1e-3);
    EXPECT_NEAR(storedProgress(4), 0.379f, 1e-6);

    // The paused look: the text goes in 0.2 s, the ring and the mark grow by 0.4 s.
    tapAt(onIcon(0, 0));
    EXPECT_EQ(running(), nullptr) << "the download stops";
    EXPECT_TRUE(widget->isStopped());
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(startFlag(4)) << "a paused download is still started";
    // 12 frames are 0.2 s: the text has shrunk away and the mark has not begun to grow. After 12
    // more, at 0.4 s, the ring and the mark have reached their final sizes of 0.8 and 0.6.
    m_h.frames(12);
    EXPECT_NEAR(widget->getText()->getScale(), 0, 1e-4);
    EXPECT_NEAR(widget->getPauseMark()->getScale(), 0, 1e-4) << "the mark waits 0.2 s";
    m_h.frames(12);
    EXPECT_FLOAT_EQ(widget->getPauseRing()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(widget->getPauseMark()->getScale(), 0.6f);
    EXPECT_TRUE(m_page->getDownloadWidget(1)->isStopped());

    // A trickled archive now: resumed at the stored percent, paused again with part of it on disk.
    m_server.release();
    m_server.resetModes();
    testnet::Mode trickled;
    trickled.trickleBytes = 4096;
    trickled.tricklePause = std::chrono::milliseconds(10);
    m_server.setMode("/zeus.zip", trickled);
    EXPECT_TRUE(m_h.settle(10));
    tapAt(onIcon(0, 0));
    EXPECT_FALSE(widget->isStopped());
    EXPECT_EQ(shown(0), "37%") << "the stored percent until the next report";
    // The text alone cannot show that real data has arrived, since it starts from the stored 37%.
    // A stored fraction that has moved away from 0.379 can, and it also means that there is
    // something on disk to resume from.
    ASSERT_TRUE(runUntil([&] { return std::fabs(storedProgress(4) - 0.379f) > 1e-4f; })) << "a real report";
    tapAt(onIcon(0, 0));
    // The size of the partial file is compared below with the exact number in the request, so the
    // file must have stopped growing before it is measured.
    EXPECT_TRUE(m_h.settle(10));
    ASSERT_TRUE(std::filesystem::exists(m_root + "zeus.zip"));
    const auto partial = std::filesystem::file_size(m_root + "zeus.zip");
    ASSERT_GT(partial, 0u);

    m_server.resetModes();
    // Cleared just before the tap, so the list holds the resumed request alone. If 50,000 bytes
    // were on disk, it would have to be "bytes=50000-", the open range that asks for everything
    // from there on.
    m_server.clearRequests();
    tapAt(onIcon(0, 0));
    // The cleared start flag marks the end of the whole job, unpacking included, so the wait is on
    // this flag and not on the percent.
    ASSERT_TRUE(runUntil([&] { return !startFlag(4); }));
    EXPECT_EQ(rangesAsked(), std::vector<std::string>{"bytes=" + std::to_string(partial) + "-"})
        << "the rest only";
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(m_page->getDownloadWidget(k)->isVisible());
        EXPECT_TRUE(m_page->getDownloadWidget(k)->isStopped());
    }
    EXPECT_FALSE(startFlag(5));
    EXPECT_FLOAT_EQ(storedProgress(4), 0);
    EXPECT_TRUE(m_h.log().contains("LobbyPage:onDownloadFinished"));
    EXPECT_TRUE(m_rec.selected.empty());

    tapAt(onIcon(0, 0));
    EXPECT_EQ(m_rec.selected, std::vector<int>{4}) << "the art is there now";
}

TEST_F(LobbyDownloadTest, ADownloadLeftRunningResumesOnTheNextVisitAtItsStoredPercent) {
    serveZeus();
    testnet::Mode stalled;
    stalled.hold = true;
    m_server.setMode("/zeus.zip", stalled);
    m_h.settings().setBoolForKey("slots_download_start_4", true);
    // 0.42f lies just below 0.42. Multiplied by 100 in float it rounds to 42, while in double it
    // stays at 41.99... and a text that is cut would read 41%. The held answer keeps a real report
    // from replacing the stored percent.
    m_h.settings().setFloatForKey("slots_download_progress_4", 0.42f);
    build({zeus()});

    SlotsDownloadProgress* widget = m_page->getDownloadWidget(0);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(widget->isStopped());
    EXPECT_EQ(shown(0), "42%");
    ASSERT_NE(running(), nullptr) << "no tap needed";
    EXPECT_EQ(running()->getUrl(), zeus().zipUrl);
    EXPECT_FALSE(m_page->getNeedDownload(0, 0)->isVisible());
    EXPECT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(10)));
}

TEST_F(LobbyDownloadTest, AFailedDownloadHidesTheWidgetAndTheNextTapStartsAgain) {
    // An archive whose first entry's checksum is wrong, and an address where nothing listens.
    std::string damaged = download_test::makeZip({{"zeus/3", "3", false}, {"zeus/bg.png", "picture", false}});
    const std::vector<size_t> records = download_test::centralRecords(damaged);
    ASSERT_FALSE(records.empty());
    // A zip file keeps an entry's CRC-32 twice: 14 bytes into its local header, which for the
    // first entry starts at 0, and 16 bytes into its central record. Both get the same wrong
    // value, so the headers agree with each other and only the data fails the check.
    download_test::setZipField(damaged, 14, 4, 0xdeadbeef);
    download_test::setZipField(damaged, records[0] + 16, 4, 0xdeadbeef);
    m_server.serveBytes("/zeus.zip", damaged);
    GameInfo refused = machine(6);
    refused.zipUrl = "http://127.0.0.1:1/knight.zip";

    // The damaged archive arrives whole before its unpacking fails; nothing reaches the refused one.
    const struct {
        GameInfo game;
        float kept;
        const char* shows;
    } cases[] = {{zeus(), 1.0f, "100%"}, {refused, 0.25f, "25%"}};
    for (const auto& c : cases) {
        const GameInfo& g = c.game;
        SCOPED_TRACE(g.zipUrl);
        m_h.settings().setFloatForKey("slots_download_progress_" + std::to_string(g.gameId), 0.25f);
        build({g});
        tapAt(onIcon(0, 0));
        SlotsDownloadProgress* widget = m_page->getDownloadWidget(0);
        ASSERT_TRUE(widget->isVisible());
        // The wait ends on a line in the log, so the log has to be cleared at the end of each
        // round. Otherwise the second case would find the first one's line and not wait at all.
        ASSERT_TRUE(runUntil([&] { return m_h.log().contains("LobbyPage:ondownloadFailed"); }));
        EXPECT_FALSE(widget->isVisible());
        EXPECT_FALSE(startFlag(g.gameId));
        EXPECT_FLOAT_EQ(storedProgress(g.gameId), c.kept) << "the last report is kept";
        EXPECT_FALSE(m_page->checkResExist(g));
        EXPECT_TRUE(m_rec.selected.empty());

        tapAt(onIcon(0, 0));
        EXPECT_FALSE(widget->isStopped()) << "one tap starts it again";
        ASSERT_NE(running(), nullptr);
        EXPECT_EQ(running()->getUrl(), g.zipUrl);
        EXPECT_EQ(shown(0), c.shows);
        // The second tap has started another download, which must be over before the next case
        // builds its page and clears the log.
        Singleton<DownloadMgr>::getInstance()->stopAll();
        EXPECT_TRUE(m_h.settle(10));
        m_h.log().clear();
    }
}

TEST_F(LobbyDownloadTest, WithoutADownloadFolderATapLeavesTheWidgetIdle) {
    build({zeus()});
    // The folder is taken away after the build, so the page itself is complete and only the tap
    // meets the failure.
    DesktopU::setAnswer("getExtPath", std::nullopt);
    PlatformAPI::resetForTest();
    tapAt(onIcon(0, 0));
    EXPECT_TRUE(m_h.log().contains("LobbyPage:ondownloadFailed")) << "failed at once";
    EXPECT_FALSE(m_page->getDownloadWidget(0)->isVisible());
    // Start and failure both happen within the one tap, with no frame in between. The widget has
    // to end up stopped and hidden and the start flag cleared; if the start had the last word, the
    // next tap would pause instead of starting.
    EXPECT_TRUE(m_page->getDownloadWidget(0)->isStopped()) << "the next tap starts it again";
    EXPECT_FALSE(startFlag(4));
    EXPECT_EQ(running(), nullptr);
}

TEST_F(LobbyDownloadTest, AScriptMachinesIconIsLoadedFromItsPackageOrFetched) {
    auto gold = [this](int id) {
        GameInfo g = machine(id);
        g.name = "gold" + std::to_string(id);
        g.isLua = true;
        g.luaVersion = 2;
        g.iconName = "icon.png";
        g.luaUrl = m_server.url("/" + g.name + "lua.zip");
        return g;
    };
    // 1: its own icon; 2: only the named one; 3: neither, fetched; 4: a text file named like a picture.
    const GameInfo own = gold(1), named = gold(2), fetched = gold(3), broken = gold(4);
    // All four script packages are installed, so the icons alone make the difference between the
    // machines.
    for (const GameInfo& g : {own, named, fetched, broken}) installLua(g);
    const std::string ownIcon = m_root + "gold1lua/slots_icon_gold1.png";
    const std::string namedIcon = m_root + "gold2lua/icon.png";
    const std::string brokenIcon = m_root + "gold4lua/slots_icon_gold4.png";
    ASSERT_TRUE(testing_support::art::writePng(ownIcon, 6, 6));
    // The first machine gets both pictures, so the path checked below shows that
    // slots_icon_<name>.png goes before the file named in iconName.
    ASSERT_TRUE(testing_support::art::writePng(m_root + "gold1lua/icon.png", 9, 9));
    ASSERT_TRUE(testing_support::art::writePng(namedIcon, 8, 8));
    testing_support::writeFile(brokenIcon, "not a picture");
    std::string picture;
    {
        testing_support::TempDir dir;
        ASSERT_TRUE(testing_support::art::writePng(dir.file("p.png"), 7, 7));
        // The archive needs the picture as bytes in memory, so the file is read back while its
        // temporary folder is still in scope.
        picture = testing_support::readFile(dir.file("p.png"));
    }
    m_server.serveBytes("/gold3lua.zip",
                        download_test::makeZip(
                            {{"gold3lua/2", "2", false}, {"gold3lua/slots_icon_gold3.png", picture, false}}));
    build({own, named, fetched, broken});

    auto iconFile = [this](int col) {
        eng::Texture* texture = m_page->getIcon(0, col)->getTexture();
        return texture ? texture->getPath() : std::string("<none>");
    };
    EXPECT_EQ(iconFile(0), ownIcon);
    EXPECT_EQ(m_page->getIcon(0, 0)->getTag(), 0);
    EXPECT_EQ(iconFile(1), namedIcon);
    EXPECT_EQ(m_page->getIcon(0, 1)->getTag(), 1);

    EXPECT_TRUE(m_h.log().contains("no icon file"));
    EXPECT_EQ(m_page->getIcon(0, 2)->getTag(), eng::kInvalidTag);
    // The tag changes from invalid to the slot's index once the icon has loaded, so it serves as
    // the sign that the fetch is complete. No tap was made: the missing icon alone starts the
    // download.
    ASSERT_TRUE(runUntil([&] { return m_page->getIcon(0, 2)->getTag() == 2; }));
    EXPECT_EQ(iconFile(2), m_root + "gold3lua/slots_icon_gold3.png");
    EXPECT_GT(m_server.requestCount("/gold3lua.zip"), 0u);

    EXPECT_FALSE(std::filesystem::exists(brokenIcon)) << "removed through the Java side";
    EXPECT_EQ(DesktopU::callsOf("deleteFile"), std::vector<std::string>{"deleteFile(" + brokenIcon + ")"});
    // The setting under the package's address has to be stored as false, as the default of true
    // would fail the check. The slot also stays untagged, so neither a tap nor a direct selection
    // opens it, although its script package is there.
    EXPECT_FALSE(m_h.flushedSettings()->getBoolForKey(broken.luaUrl, true));
    EXPECT_EQ(m_page->getIcon(0, 3)->getTag(), eng::kInvalidTag) << "it stays unselectable";
    m_page->onSlotSelected(3);
    tapAt(onIcon(0, 3));
    EXPECT_TRUE(m_rec.selected.empty());
}

TEST_F(LobbyDownloadTest, TheDeletionModeRemovesAPackageAndStaysOn) {
    std::vector<GameInfo> games = machines(2);
    games[0].zipUrl = m_server.url("/machine1.zip");
    installArt(games[0]);
    testing_support::writeFile(m_root + "machine1.zip", "left over");
    testing_support::writeFile(m_root + "machine1/bg.png", "x");
    testnet::Mode stalled;
    // The download started below must still be running when the package is deleted, so the server
    // holds its answer.
    stalled.hold = true;
    m_server.setMode(stalled);
    m_server.serveBytes("/machine1.zip", "zip");
    m_h.settings().setFloatForKey("slots_download_progress_1", 0.5f);
    build(games);
    Singleton<DownloadMgr>::getInstance()->download(games[0].zipUrl);

    const int before = clicks();
    m_page->onClearCache();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(m_page->getDeleteButton(0)->isVisible());
    // A delete button shows only where a package is present: machine 2 has none, and slot 4 has no
    // machine at all.
    EXPECT_FALSE(m_page->getDeleteButton(1)->isVisible()) << "nothing to delete";
    EXPECT_FALSE(m_page->getDeleteButton(5 - 1)->isVisible());

    m_page->onDeleteRes(m_page->getDeleteButton(0));
    EXPECT_EQ(clicks(), before + 2);
    m_h.frames(1);
    auto* dialog = m_h.find<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(m_h.findByText("Delete Game Resource", dialog), nullptr);
    bool named = false;
    for (eng::TextLabel* l : m_h.findAll<eng::TextLabel>(dialog)) {
        named = named || l->getString().find("slot \"Machine 1\" to get more storage") != std::string::npos;
    }
    EXPECT_TRUE(named) << m_h.sceneTree();

    // The dialog's left button is the one that confirms. Up to this call nothing has been removed.
    dialog->leftAction(nullptr);
    EXPECT_FALSE(m_page->getDeleteButton(0)->isVisible());
    EXPECT_TRUE(m_page->getNeedDownload(0, 0)->isVisible());
    EXPECT_EQ(running(), nullptr) << "its download stops";
    EXPECT_FALSE(startFlag(1));
    EXPECT_FLOAT_EQ(storedProgress(1), 0);
    // The archive and the folder go different ways: the zip file is deleted, while the folder is
    // emptied and stays. With its marker gone, checkResExist no longer finds the package.
    EXPECT_EQ(DesktopU::callsOf("deleteFile"),
              std::vector<std::string>{"deleteFile(" + m_root + "machine1.zip)"});
    EXPECT_EQ(DesktopU::callsOf("emptyDir"), std::vector<std::string>{"emptyDir(" + m_root + "machine1)"});
    EXPECT_FALSE(std::filesystem::exists(m_root + "machine1.zip"));
    EXPECT_TRUE(std::filesystem::is_empty(m_root + "machine1"));
    EXPECT_FALSE(m_page->checkResExist(games[0]));
    EXPECT_TRUE(m_page->isDeleteMode()) << "the mode stays on";

    m_h.frames(30);
    // A tap between the icons is enough to end the mode, and it hides the delete buttons that were
    // still showing.
    tapAt(kBetweenIcons);
    EXPECT_FALSE(m_page->isDeleteMode());
    EXPECT_FALSE(m_page->getDeleteButton(0)->isVisible());
}

TEST_F(LobbyDownloadTest, AMachineWhoseNameIsNotAPlainSegmentIsNeverEmptiedOrDeleted) {
    GameInfo climbing = machine(1);
    installArt(climbing);
    build({climbing});
    // A script rewrote the name after the page was built.
    climbing.name = "../x";
    std::filesystem::create_directories(m_h.writableDir() + "x");
    // Seen from the download root, "../x" leads to this folder. The file in it must still be there
    // at the end.
    testing_support::writeFile(m_h.writableDir() + "x/keep", "mine");
    // The pages are filled again on the same LobbyPage, without build(), with a machine whose name
    // now leads out of the root.
    m_page->initPages({climbing});
    m_page->onClearCache();
    EXPECT_FALSE(m_page->getDeleteButton(0)->isVisible()) << "never checked";
    // The button is hidden, so the handler is called directly and the dialog confirmed. The
    // deletion then has to refuse the name by itself and cannot rely on the button having been out
    // of reach.
    m_page->onDeleteRes(m_page->getDeleteButton(0));
    m_h.frames(1);
    auto* dialog = m_h.find<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->leftAction(nullptr);
    EXPECT_TRUE(DesktopU::callsOf("emptyDir").empty());
    EXPECT_TRUE(DesktopU::callsOf("deleteFile").empty());
    EXPECT_TRUE(std::filesystem::exists(m_h.writableDir() + "x/keep"));
    EXPECT_TRUE(m_h.log().contains("not a plain file name"));
}

}  // namespace
