// The quick-match ranking lists: which rows of the list around the player flip, when, and how they
// draw the player's own row; the leaders never hide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "match/QuickMatchCenter.h"
#include "match/RankLayer.h"
#include "match/TopLayer.h"
#include "scene/Scene.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

QuickMatchInfo row(const std::string& uid, long long win, int rank, const std::string& avatar = "") {
    QuickMatchInfo r;
    r.isExist = true;
    r.uid = uid;
    r.win = win;
    r.rank = rank;
    // Without an avatar the row's playerInfo stays as made, which stands for an answer that ranks
    // someone but does not say who it is.
    if (!avatar.empty()) {
        r.playerInfo.isExist = true;
        r.playerInfo.playerId = uid;
        r.playerInfo.avatar = avatar;
    }
    return r;
}

class QuickMatchListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        DataCenter* dc = Singleton<DataCenter>::getInstance();
        // A row counts as the player's own when its uid equals this id, so the rows built with
        // 100001 below depend on it.
        dc->playerId = "100001";
        dc->avatar = "https://a/me.png";
    }
    // The lists take their rows from this shared object: a test fills playerRange or topRanks here
    // and then calls updateInfo on the list.
    static QuickMatchCenter* center() { return QuickMatchCenter::getInstance(tbx_match); }
    // For each row, the first frame (from now, 1-based) in which it was squeezed, 0 for none.
    static std::vector<int> flipStarts(testing_support::Harness& h, RankLayer* list, int frames) {
        std::vector<int> out(list->getRows().size(), 0);
        for (int f = 1; f <= frames; ++f) {
            h.frames(1);
            for (size_t j = 0; j < out.size(); ++j) {
                // A flip shows as a vertical scale below 1. Only the first such frame is kept,
                // since a row stays squeezed over several.
                if (out[j] == 0 && list->getRows()[j]->getScaleY() < 1) out[j] = f;
            }
        }
        return out;
    }

    testing_support::CoreHarness state;
    testing_support::Harness h;
    eng::RefPtr<eng::Scene> m_scene;
};

TEST_F(QuickMatchListsTest, ChangedRowsFlipOneAfterAnotherAndTheSameAnswerFlipsNoneThatShow) {
    RankLayer* list = RankLayer::create(tbx_match);
    ASSERT_NE(list, nullptr);
    m_scene->addChild(list);
    ASSERT_EQ(list->getRows().size(), 5u) << "five rows even before any answer";
    // Rows without data are hidden, so an empty ranking shows nothing although its five rows
    // exist.
    for (const auto& r : list->getRows()) EXPECT_FALSE(r->isVisible());

    center()->playerRange = {row("7", 900, 1, "http://a/7.png"), row("100001", 500, 2), row("8", 100, 3)};
    list->updateInfo();
    // The first flip starts after a second and each next one 18 frames later, 60 + 4 * 18 = 132
    // for the last. All five flip, the two that have no data among them.
    EXPECT_EQ(flipStarts(h, list, 200), (std::vector<int>{60, 78, 96, 114, 132}));
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(list->getRows()[j]->isVisible()) << j;
    for (int j = 3; j < 5; ++j) EXPECT_FALSE(list->getRows()[j]->isVisible()) << j;
    const RankInfo* other = list->getRows()[0].get();
    EXPECT_EQ(other->getPlaceLabel()->getString(), "# 1");
    EXPECT_EQ(other->getScoreLabel()->getString(), "900");
    EXPECT_EQ(other->getCover()->getResourceName(), "match_info_cover.png");
    EXPECT_EQ(other->getPlaceLabel()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(other->getScoreLabel()->getColor(), eng::Color3B(190, 190, 190));
    EXPECT_EQ(other->getAvatar()->getAvatarAddress(), "http://a/7.png");
    // The player's own row, though its answer named no player.
    const RankInfo* mine = list->getRows()[1].get();
    EXPECT_EQ(mine->getCover()->getResourceName(), "match_info_self_cover.png");
    for (const eng::TextLabel* label : {mine->getPlaceLabel(), mine->getCaption(), mine->getScoreLabel()}) {
        EXPECT_EQ(label->getColor(), eng::Color3B(0, 0, 0));
    }
    // The player's own picture comes from the account data set in SetUp and not from the row, so
    // it is there even when the answer leaves it out.
    EXPECT_EQ(mine->getAvatar()->getAvatarId(), "100001");
    EXPECT_EQ(mine->getAvatar()->getAvatarAddress(), "https://a/me.png");

    // The same rows again, and a change of avatar only: nothing that shows flips, the old picture stays.
    center()->playerRange[0].playerInfo.avatar = "http://a/7-new.png";
    list->updateInfo();
    // A row takes new contents only by flipping, and a changed avatar alone does not count as a
    // change. The new address is therefore not shown.
    const std::vector<int> again = flipStarts(h, list, 200);
    // Only the three visible rows are compared, because the hidden ones may flip again without
    // anyone seeing it.
    EXPECT_EQ((std::vector<int>{again[0], again[1], again[2]}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(other->getAvatar()->getAvatarAddress(), "http://a/7.png");
    for (int j = 3; j < 5; ++j) EXPECT_FALSE(list->getRows()[j]->isVisible()) << "flipped unseen";

    // A sixth row is not shown by a list built with five.
    center()->playerRange = {row("1", 6, 1), row("2", 5, 2), row("3", 4, 3), row("4", 3, 4), row("5", 2, 5),
                             row("6", 1, 6)};
    list->updateInfo();
    h.frames(200);
    // The number of rows is fixed when the list is made; a longer answer fills those there are and
    // the rest is left out.
    EXPECT_EQ(list->getRows().size(), 5u);
    EXPECT_EQ(list->getRows()[4]->getPlaceLabel()->getString(), "# 5");

    // A list built from six rows keeps six.
    h.log().clear();
    // The size is taken from the data at creation but is never below five: six entries give six
    // rows, and three give five.
    RankLayer* longer = RankLayer::create(tbx_match);
    EXPECT_EQ(longer->getRows().size(), 6u);
    EXPECT_FALSE(h.log().contains("hehe"));
    center()->playerRange.resize(3);
    RankLayer* shorter = RankLayer::create(tbx_match);
    EXPECT_EQ(shorter->getRows().size(), 5u);
    // Three entries need two rows to make up five, and each one logs this word. The log was
    // cleared before the list of six, which added none.
    EXPECT_EQ(h.log().count("hehe"), 2u) << "each row added to make five";
    h.frames(1);
}

TEST_F(QuickMatchListsTest, TheLeadersShowDashesWithoutAnAnswerAndNeverHide) {
    // Leaders left from elsewhere would fill the rows, and the dashes are expected only where
    // there is no entry.
    center()->topRanks.clear();
    TopLayer* top = TopLayer::create(tbx_match);
    ASSERT_NE(top, nullptr);
    m_scene->addChild(top);
    ASSERT_EQ(top->getRows().size(), 3u);
    const float height = top->getRows()[0]->getContentSize().height;
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const TopInfo* r = top->getRows()[j].get();
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(r->getScoreLabel()->getString(), "---");
        EXPECT_EQ(r->getPrizeLabel()->getString(), "---");
        EXPECT_TRUE(r->getAvatar()->getAvatarAddress().empty());
        // The rows hang from 400 downwards with gaps of 4, each placed by its middle: the first at
        // 400 - height / 2, the second at 400 - 4 - 1.5 * height.
        EXPECT_FLOAT_EQ(r->getPositionY(), 400 - 4.0f * j - (j + 0.5f) * height);
    }
    // One leader for three rows: the first is filled, and the others must keep their dashes and
    // stay visible.
    center()->topRanks = {row("7", 12345, 0, "http://a/7.png")};
    center()->topRanks[0].bonus = 50000;
    // No frame passes before the labels are read, so this list changes at once instead of flipping
    // like the one around the player.
    top->updateInfo();
    EXPECT_EQ(top->getRows()[0]->getScoreLabel()->getString(), "12,345");
    EXPECT_EQ(top->getRows()[0]->getPrizeLabel()->getString(), "$ 50,000");
    EXPECT_EQ(top->getRows()[0]->getAvatar()->getAvatarAddress(), "http://a/7.png");
    EXPECT_EQ(top->getRows()[1]->getScoreLabel()->getString(), "---");
    EXPECT_TRUE(top->getRows()[1]->isVisible());
    h.frames(1);
}

}  // namespace
