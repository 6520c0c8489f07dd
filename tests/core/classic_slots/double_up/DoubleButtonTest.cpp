// The double-up button of the machine scene, on Africa: when the lines of a win start it offers the
// game, never for free spins won or inside free spins or without a win; the next spin takes it away;
// a tap cross-fades into the game on the machine's last win.
#include <gtest/gtest.h>

#include <string>

#include "DoubleFixture.h"

using namespace double_test;

namespace {

// A spin answer of one 5x3 record winning `win` on one line.
std::string winning(int win, bool winFree, int freeCount) {
    const std::string w = std::to_string(win);
    return R"({"status":"ok","result":{"account":{"credits":1000000,"is_level_up":false},"win_free":)" +
           std::string(winFree ? "true" : "false") + R"(,"data":[{"win":)" + w + R"(,"total_win":)" + w +
           R"(,"matrix":[[3,1,4],[1,6,7],[8,1,2],[2,3,4],[5,6,7]],"free_count":)" +
           std::to_string(freeCount) +
           (win > 0 ? R"(,"combinations":[{"win":)" + w +
                          R"(,"element":1,"lineIndex":2,"winLine":[1,0,1,1,1],"lineChoose":[1,1,1,0,0]}])"
                    : std::string()) +
           "}]}}";
}

class DoubleButtonTest : public DoubleTest {
protected:
    ZQButton* button() { return m_scene->getOffers()->getDoubleButton(); }
    bool offered() { return button()->isVisible() && button()->isEnabled(); }
    // A spin on this answer (tapped, or already on its way), up to a few frames after the lines start.
    void spinTo(const std::string& json, bool tapped = true) {
        if (tapped) {
            server.queue(africa_test::kSpinPath, testnet::Response::json(json));
            tapSpin();
        }
        ASSERT_TRUE(answered());
        EXPECT_FALSE(offered()) << "not while the reels land";
        ASSERT_GE(untilLanded(), 0);
        h.frames(5);
    }
};

TEST_F(DoubleButtonTest, AWinOutsideFreeSpinsOffersTheGameWhenItsLinesStart) {
    struct Case {
        const char* name;
        int win;
        bool winFree;
        bool offered;
    };
    const Case cases[] = {
        {"a win", 1000, false, true},
        {"free spins won", 1000, true, false},
        {"no win", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        EXPECT_FALSE(offered()) << "not on entering";
        spinTo(winning(c.win, c.winFree, c.winFree ? 10 : 0));
        EXPECT_EQ(offered(), c.offered);
    }
    ZQButton* shown = button();
    EXPECT_EQ(shown->getPosition(), eng::Vec2(668, 130));
    EXPECT_EQ(shown->getParent(), h.findByResource("bottom_bar_bg.png", m_scene.get()));

    // Inside free spins (the saved state holds some), a win offers nothing.
    const std::string freeWin = winning(1000, false, 2);
    server.queue(africa_test::kSpinPath, testnet::Response::json(freeWin));
    const size_t spins = server.requestsTo(africa_test::kSpinPath).size();
    openOn(history("history_africa_free"));
    h.frames(61);
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    spinTo(freeWin, false);
    EXPECT_EQ(server.requestsTo(africa_test::kSpinPath).size(), spins + 1);
    EXPECT_FALSE(offered());
}

TEST_F(DoubleButtonTest, TheNextSpinTakesItAwayAndATapCrossFadesIntoTheGame) {
    openEmpty();
    spinTo(winning(1000, false, 0));
    ASSERT_TRUE(offered());
    h.frames(60);
    server.queue(africa_test::kSpinPath, testnet::Response::json(winning(0, false, 0)));
    tapSpin();
    EXPECT_FALSE(offered());
    ASSERT_TRUE(answered());
    ASSERT_GE(untilLanded(), 0);
    h.frames(60);
    EXPECT_FALSE(offered());

    spinTo(winning(1000, false, 0));
    ASSERT_TRUE(offered());
    eng::Audio::getInstance()->clearCalls();
    tap(button(), 2);
    EXPECT_EQ(played("sound/click.mp3"), 1);
    EXPECT_FALSE(offered()) << "one game per win";
    h.frames(1);
    ASSERT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr) << "the cross-fade";
    h.frames(35);
    EXPECT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
    h.frames(1);
    EXPECT_EQ(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr) << "36 frames";
    DoubleScene* game = h.find<DoubleScene>();
    ASSERT_NE(game, nullptr) << h.sceneTree();
    EXPECT_EQ(game->getWinLabel()->getString(), "WIN 1,000 CREDITS");
    EXPECT_EQ(game->getDoubleLabel()->getString(), "2,000");
    EXPECT_EQ(game->getQuadrupleLabel()->getString(), "4,000");
    EXPECT_EQ(game->getPile().size(), 4u);
}

}  // namespace
