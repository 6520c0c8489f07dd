// The quick-match winner strip: where it hangs, when it polls the last win, how a newer win drops
// it, scrolls and raises it again, and which answers keep or change its interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MachineFixture.h"
#include "match/MatchPanels.h"
#include "match/SunmPromptBox.h"
#include "scene/Scene.h"

namespace {

constexpr const char* kLastWinPath = "/api/app/fastLastWin.getLastWin";

std::string lastWin(int id, const std::string& cd) {
    return R"({"status":"ok","last_win_id":)" + std::to_string(id) + cd +
           R"(,"player_info":{"playerId":42,"name":"Ann","avatar":"http://a/42.png"},"last_win":{"uid":42,"win":1234567}})";
}

class WinnerStripTest : public testing_support::MachineFixture {
protected:
    void SetUp() override {
        dc()->classic_slots_api = server.url("/api");
        dc()->tbxQuickMatchOn = true;
        dc()->tbxQuickNotificationOn = true;
        server.serve("/api/app/fastMatch.getRankInfo", testnet::Response::json(R"({"status":"failed"})"));
        server.serve(kLastWinPath, testnet::Response::json(R"({"status":"failed"})"));
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        // Nothing here looks at pixels; the text still scrolls as the window's draw step runs.
        h.director().setDrawingEnabled(false);
        m_panels = MatchPanels::create(m_scene.get());
        ASSERT_TRUE(m_panels);
        m_panels->putQuickMatchLayer();
        m_strip = m_panels->getWinnerStrip();
        ASSERT_NE(m_strip, nullptr);
        // The panel beside it polls on its own timer; only the strip is looked at here.
        m_panels->getQuickMatchLayer()->removeFromParent();
    }
    size_t polls() const { return server.requestsTo(kLastWinPath).size(); }
    // Frames until the next poll went out, counted from now; its answer is not taken yet.
    int framesToNextPoll(int most = 4000) {
        for (int f = 1; f <= most; ++f) {
            h.frames(1);
            if (m_strip->getRequest()) return f;
        }
        return -1;
    }
    // The strip polls at once and takes the answer.
    void answer(const std::string& body) {
        server.queue(kLastWinPath, testnet::Response::json(body));
        m_strip->updateInfo();
        ASSERT_TRUE(h.settle(10.0));
    }

    eng::RefPtr<eng::Scene> m_scene;
    eng::RefPtr<MatchPanels> m_panels;
    Sunmarsh::SunmPromptBox* m_strip = nullptr;
};

TEST_F(WinnerStripTest, ANewerWinDropsTheStripScrollsItsTextAndRaisesItAgain) {
    EXPECT_EQ(m_strip->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(m_strip->getPosition(), eng::Vec2(480, 640));
    EXPECT_EQ(m_strip->getMatchType(), tbx_match);
    EXPECT_FALSE(m_strip->getMarquee()->isVisible());

    server.queue(kLastWinPath, testnet::Response::json(lastWin(10, R"(,"cd_time":30)")));
    EXPECT_EQ(framesToNextPoll(), 300) << "5 s after it is on the stage";
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_FALSE(m_strip->canShow());
    EXPECT_EQ(m_strip->getLastWinId(), 10);
    EXPECT_EQ(m_strip->getAvatar()->getAvatarAddress(), "http://a/42.png");
    const float h5 = m_strip->getContentSize().height - 5;
    h.frames(29);
    EXPECT_GT(m_strip->getPositionY(), 640 - h5);
    h.frames(1);
    EXPECT_FLOAT_EQ(m_strip->getPositionY(), 640 - h5) << "down in 0.5 s, its top 5 points above the edge";
    EXPECT_TRUE(m_strip->getMarquee()->isVisible());

    // The text moves 2 points a drawn frame from the window's right edge until it has left.
    const float width = m_strip->getMarquee()->getRow()->getRunningWidth();
    ASSERT_GT(width, 100);
    int scrolled = 0;
    while (m_strip->getMarquee()->isScrolling() && scrolled < 2000) {
        h.frames(1);
        ++scrolled;
    }
    EXPECT_NEAR(scrolled, (350 + width + 5) / 2, 2);
    EXPECT_FALSE(m_strip->getMarquee()->isVisible());
    h.frames(12 + 59);
    EXPECT_FALSE(m_strip->canShow());
    h.frames(1);
    EXPECT_TRUE(m_strip->canShow()) << "0.2 s, then 1 s up";
    EXPECT_FLOAT_EQ(m_strip->getPositionY(), 640);

    // The next poll came 30 s after the answer (the strip showed all the while).
    server.queue(kLastWinPath, testnet::Response::json(lastWin(10, R"(,"cd_time":30)")));
    const int waited = framesToNextPoll();
    EXPECT_EQ(1 + 30 + scrolled + 72 + waited, 1800) << "counted from the answer's own frame";
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_TRUE(h.log().contains("not new"));
    EXPECT_TRUE(m_strip->canShow());
}

TEST_F(WinnerStripTest, AWinThatComesWhileAnotherShowsIsDroppedAndShownAtTheNextPoll) {
    answer(lastWin(10, ""));
    EXPECT_FALSE(m_strip->canShow());
    h.log().clear();
    answer(lastWin(11, ""));
    EXPECT_EQ(m_strip->getLastWinId(), 10);
    EXPECT_FALSE(h.log().contains("not new")) << "dropped without a word";
    while (!m_strip->canShow()) h.frames(1);
    answer(lastWin(11, ""));
    EXPECT_EQ(m_strip->getLastWinId(), 11);
    EXPECT_FALSE(m_strip->canShow());
    for (int id : {0, -3}) {
        while (!m_strip->canShow()) h.frames(1);
        answer(lastWin(id, ""));
        EXPECT_TRUE(m_strip->canShow()) << id;
    }
}

TEST_F(WinnerStripTest, TheIntervalIsTheAnswersOwnOrFiveSecondsAndUnusableAnswersKeepIt) {
    struct Case {
        const char* what;
        std::string body;
        int interval;
    };
    const std::vector<Case> cases = {
        {"its own", lastWin(0, R"(,"cd_time":12)"), 12},
        {"zero", lastWin(0, R"(,"cd_time":0)"), 5},
        {"negative", lastWin(0, R"(,"cd_time":-7)"), 5},
        {"absent", lastWin(0, ""), 5},
        {"set again", lastWin(0, R"(,"cd_time":9)"), 9},
        {"not JSON", "<html>", 9},
        {"refused", R"({"status":"error","cd_time":1})", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.body);
        EXPECT_EQ(m_strip->getCdTime(), c.interval);
        EXPECT_EQ(framesToNextPoll(), c.interval * 60 - 1) << "counted after the answer's own frame";
        ASSERT_TRUE(h.settle(10.0));
    }
    // A failed transfer keeps it too.
    dc()->classic_slots_api = "http://127.0.0.1:1";
    m_strip->updateInfo();
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(m_strip->getCdTime(), 9);

    // Leaving the stage ends the polling and cancels the request.
    m_strip->updateInfo();
    eng::RefPtr<Sunmarsh::SunmPromptBox> kept(m_strip);
    kept->removeFromParent();
    EXPECT_EQ(kept->getRequest(), nullptr);
    const size_t before = polls();
    h.frames(1200);
    EXPECT_LE(polls(), before + 1);
}

}  // namespace
