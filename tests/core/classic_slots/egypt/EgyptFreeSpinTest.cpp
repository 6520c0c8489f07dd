// Egypt's free spins where they depart from the template's: the award three seconds after the
// stacks that won are framed, flips over a backdrop of three rows of cells that change no symbol's
// picture and fade no background, and, back in normal play, the whole stacks of the spin that won
// playing over and over until the next spin.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EgyptFixture.h"
#include "widgets/ZQButton.h"

using namespace egypt_test;

namespace {

class EgyptFreeSpinTest : public EgyptTest {
protected:
    std::vector<eng::Sprite*> spritesFrom(eng::Node* layer, const std::string& prefix) {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(layer))
            if (s->getResourceName().rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
    int untilFrame(const std::function<bool()>& done, int limit = 3000) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
        }
        return -1;
    }
};

TEST_F(EgyptFreeSpinTest, TheAwardFollowsThreeSecondsOnAndTheFlipChangesNoPictureNorBackground) {
    openEmpty();
    answer("spin_egypt_win_free");
    spinAnswered();
    ASSERT_GE(untilFrame([&] { return h.log().contains("onSlotsMachineStoped"); }), 0);
    const int award = untilFrame([&] { return h.findByResource("egypt_free_awarded.png") != nullptr; });
    EXPECT_NEAR(award, 180, 1);
    EXPECT_EQ(played(PlatformAPI::getExtpath() + "egypt/sound/egypt_enter_free_spin.mp3"), 1);
    EXPECT_NE(h.findByResource("egypt_free_num_10.png"), nullptr);

    // The dimmed board lies over three rows of five cell backgrounds, the art's grid.
    std::set<std::pair<float, float> > backdrop;
    for (eng::ColorLayer* grid : h.findAll<eng::ColorLayer>(m_scene->getFlipLayer()))
        for (eng::Node* cell : grid->getChildren())
            backdrop.insert({cell->getPosition().x, cell->getPosition().y});
    ASSERT_EQ(backdrop.size(), 15u);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(backdrop.count(
                          {148.0f + 166.0f * static_cast<float>(c), 192.0f + 168.0f * static_cast<float>(r)}),
                      1u)
                << c << "," << r;

    eng::Node* start = h.findByResource("ui/touch_to_start.png");
    ASSERT_NE(start, nullptr);
    h.frames(60);
    h.tap(start);
    eng::Sprite* bg = m_scene->getBg();
    for (int n = 0; n < 150 && m_scene->spinState().status != StatusFreeSpin; ++n) {
        EXPECT_EQ(bg->getOpacity(), 255) << "frame " << n;
        h.frames(1);
    }
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_EQ(m_scene->getItemMap().at(5).imgName, "egypt_item_5.png") << "no free-spin pictures";
    EXPECT_EQ(m_scene->getBgFree(), nullptr);
    for (eng::Sprite* cell : m_scene->getItemBgs())
        EXPECT_EQ(cell->getResourceName(), "egypt_item_bg_free.png");
}

TEST_F(EgyptFreeSpinTest, BackInNormalPlayTheWinningSpinsWholeStacksLoopUntilTheNextSpin) {
    openOn(history("history_egypt_free"));
    answer("spin_egypt_free_last");
    ASSERT_GE(untilFrame([&] { return !server.requestsTo(kSpinPath).empty(); }), 0);
    ASSERT_GE(untilFrame([&] { return m_scene->spinState().status == StatusNormal; }, 1500), 0) << h.sceneTree();
    h.frames(1);
    // The history record: a pharaoh on reel 0's rows 1 to 3, a cleopatra on reel 2's rows 0 to 2, a
    // pharaoh on reel 3's rows 0 to 2, and a bottom part alone on reel 4.
    struct Loop {
        const char* stem;
        eng::Vec2 at;
    };
    const Loop loops[] = {{"egypt_item_pharaoh_anim_", {150, 297.5f}},
                          {"egypt_item_cleopatra_anim_", {476, 423.5f}},
                          {"egypt_item_pharaoh_anim_", {645, 422.5f}}};
    eng::Layer* anim = m_scene->getAnimLayer();
    EXPECT_EQ(spritesFrom(anim, "egypt_item_").size(), 3u);
    for (const Loop& l : loops) {
        int here = 0;
        for (eng::Sprite* s : spritesFrom(anim, l.stem)) here += s->getPosition() == l.at;
        EXPECT_EQ(here, 1) << l.stem << " at " << l.at.x << "," << l.at.y;
    }
    EXPECT_TRUE(spritesFrom(anim, "egypt_scatter_select_").empty()) << "no frames around the cells";
    EXPECT_EQ(symbolAt(0, 1), "egypt_item_pharaoh_top.png") << "the board shows the spin that won";

    // Over and over: after five seconds each still plays.
    std::set<std::string> pictures;
    for (int n = 0; n < 300; ++n) {
        for (eng::Sprite* s : spritesFrom(anim, "egypt_item_pharaoh_anim_"))
            pictures.insert(s->getResourceName());
        h.frames(1);
    }
    EXPECT_EQ(spritesFrom(anim, "egypt_item_").size(), 3u);
    EXPECT_EQ(pictures.size(), 24u);

    answer("spin_egypt_ok");
    spinAnswered();
    EXPECT_TRUE(spritesFrom(anim, "egypt_item_pharaoh_anim_").empty()) << "the next spin ends them";
    EXPECT_TRUE(spritesFrom(anim, "egypt_item_cleopatra_anim_").empty());
}

}  // namespace
