// The timed bonus from the lobby: the next-bonus answer asking for a reminder and showing the collect
// button, the collect request a tap sends, the coin flight of a bonus the server gave (and only of
// that), the balance and the next-bonus request after every collect answer or failure, and the
// server's balance shown after a collect whose answer was lost.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LobbyVisitFixture.h"
#include "util/Util.h"
#include "widgets/NumControl.h"

namespace lobby_visit {
namespace {

constexpr const char* kCollectButton = "ui/lobby/lobbytop/bonus_btn.png";
// The player's information, by the player id and token of the fixture's player (decoded).
constexpr const char* kUserInfoPath = "/user/getUserInfo/playerId/123456/token/tok/+ &=9";

class TimedBonusTest : public LobbyVisitFixture {
protected:
    void SetUp() override {
        LobbyVisitFixture::SetUp();
        server.on("GET", kCollectPath, [this](const Request&) { return m_collectAnswer; });
    }

    // The lobby with the bonus due: the collect button shows.
    LobbyScene* openWithBonusDue() {
        m_bonusAnswer = mutated("lobby_api/bonus_next_ok.json", [](Json::Value& v) { v["seconds"] = 0; });
        LobbyScene* lobby = openAndSettle();
        EXPECT_NE(button(kCollectButton), nullptr);
        EXPECT_TRUE(button(kCollectButton)->isVisible());
        return lobby;
    }

    std::string balanceText(LobbyScene* lobby) {
        auto* counter = h.find<NumControl>(lobby->getTopBar());
        return counter ? counter->getLabel()->getString() : "";
    }

    Response m_collectAnswer = Response::json(fixture("lobby_api/bonus_collect_ok.json"));
};

TEST_F(TimedBonusTest, TheNextBonusAnswerAsksForAReminderOnlyAfterAMinuteAndShowsTheButtonWhenDue) {
    struct Case {
        int seconds;
        bool notifyOn;
        std::vector<std::string> javaCalls;
        bool collectShown;
    };
    const Case cases[] = {
        {61, true, {"bonusNotify(61)"}, false},
        {60, true, {}, false},
        {61, false, {}, false},
        {0, true, {}, true},
        {-5, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, reminders " << c.notifyOn);
        DesktopU::reset();
        DesktopU::setAnswer("getExtPath", storage());
        dc()->setNotify(c.notifyOn);
        m_bonusAnswer =
            mutated("lobby_api/bonus_next_ok.json", [&](Json::Value& v) { v["seconds"] = c.seconds; });
        server.clearRequests();
        openAndSettle();
        EXPECT_EQ(DesktopU::callsOf("bonusNotify"), c.javaCalls);
        ZQButton* collect = button(kCollectButton);
        ASSERT_NE(collect, nullptr);
        EXPECT_EQ(collect->isVisible(), c.collectShown);
        EXPECT_EQ(h.findByText("--:--:--") != nullptr && h.findByText("--:--:--")->isVisible(),
                  !c.collectShown)
            << "the countdown waits for its first tick";
    }
}

TEST_F(TimedBonusTest, ACollectedBonusFliesTwentyCoinsCountsTheBalanceAndAsksForTheNextBonus) {
    LobbyScene* lobby = openWithBonusDue();
    const eng::Vec2 start =
        lobby->getTopBar()->convertToWorldSpace(lobby->getTopBar()->getCollectionBtnPosition());
    testnet::Mode held;
    held.hold = true;
    server.setMode(kCollectPath, held);

    h.tap(button(kCollectButton));
    EXPECT_EQ(effects().back(), "sound/click.mp3");
    EXPECT_FALSE(button(kCollectButton)->isVisible());
    EXPECT_FALSE(h.findByText("--:--:--")->isVisible()) << "both hidden while the collect is out";
    ASSERT_TRUE(waitFor(kCollectPath, 1));
    const std::vector<Request> collects = requestsTo(kCollectPath);
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0].method, "GET");
    EXPECT_EQ(collects[0].rawQuery, "playerId=123456&key=" + expectedKey(",playerId=123456"));

    server.release();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(effects().back(), "sound/bonus_coins.mp3");
    std::vector<eng::Node*> flying = coins(lobby);
    ASSERT_EQ(flying.size(), 20u);
    for (eng::Node* coin : flying) {
        EXPECT_EQ(coin->getPosition(), start);
        EXPECT_FALSE(coin->isVisible()) << "each waits for its turn";
        EXPECT_FLOAT_EQ(coin->getScale(), 0.7f);
    }
    ASSERT_TRUE(waitFor(kBonusPath, 2));
    EXPECT_EQ(requestsTo(kBonusPath).size(), 2u) << "the next bonus is asked for again";

    // Coin i leaves i x 0.05 s after the answer: the last at 0.95 s.
    h.frames(56);
    EXPECT_TRUE(flying[18]->isVisible());
    EXPECT_FALSE(flying[19]->isVisible());
    h.frames(2);
    EXPECT_TRUE(flying[19]->isVisible());
    EXPECT_NE(flying[19]->getPosition(), start);
    // Every flight lasts 1.0 s, after which the coin goes.
    EXPECT_EQ(coins(lobby).size(), 20u);
    h.frames(3);
    EXPECT_EQ(coins(lobby).size(), 19u) << "the first coin has landed";
    h.frames(57);
    EXPECT_TRUE(coins(lobby).empty());
    EXPECT_EQ(balanceText(lobby), "5,000,025,000");
}

TEST_F(TimedBonusTest, ACoinFollowsOneArcHighOverTheBarToTheCoinIcon) {
    LobbyScene* lobby = openWithBonusDue();
    TopBar* bar = lobby->getTopBar();
    const eng::Vec2 from = bar->getCollectionBtnPosition();
    const eng::Vec2 p0 = bar->convertToWorldSpace(from);
    const eng::Vec2 p1 = bar->getCoinsPosition();
    const eng::Vec2 spread = bar->convertToWorldSpace(from - p1);
    const eng::Vec2 near = bar->convertToNodeSpace(from);
    const eng::Vec2 control(near.x - 0.75f * spread.x, 0.8f * 640);
    h.tap(button(kCollectButton));
    ASSERT_TRUE(h.settle());
    ASSERT_FALSE(coins(lobby).empty());
    eng::Node* first = coins(lobby).front();

    // Both control points are the same spot, so the path is the quadratic-looking cubic through it.
    auto along = [&](float t) {
        const float u = 1 - t;
        return p0 * (u * u * u) + control * (3 * u * u * t + 3 * u * t * t) + p1 * (t * t * t);
    };
    h.frames(30);
    const eng::Vec2 seen = first->getPosition();
    auto distance = [](const eng::Vec2& a, const eng::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const float nearest = std::min({distance(seen, along(29.0f / 60)), distance(seen, along(30.0f / 60)),
                                    distance(seen, along(31.0f / 60))});
    EXPECT_LT(nearest, 2.0f) << "at (" << seen.x << ", " << seen.y << ")";
    h.frames(29);
    EXPECT_NEAR(first->getScale(), 0.3f, 0.02f);
}

struct CollectEnd {
    const char* what;
    int status;  // 0: the connection is refused
    const char* body;
    bool balanceShown;  // the top bar counts to the shared balance
};

TEST_F(TimedBonusTest, OnlyAnOkAnswerFliesCoinsAndEveryEndAsksForTheNextBonus) {
    const CollectEnd cases[] = {
        {"200 and not JSON", 200, "<html>busy</html>", true},
        {"200 and an error status", 200, "{\"status\":\"error\",\"newCredits\":9}", true},
        {"500 with an ok body", 500, "{\"status\":\"ok\",\"newCredits\":9}", false},
        {"a refused connection", 0, nullptr, false},
    };
    for (const CollectEnd& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        dc()->setCoin(1000);
        LobbyScene* lobby = openWithBonusDue();
        h.advance(2.0);
        ASSERT_EQ(balanceText(lobby), "1,000");
        dc()->setCoin(777);
        if (c.status) {
            m_collectAnswer = Response::json(c.body, c.status);
            h.tap(button(kCollectButton));
        } else {
            testnet::LoopbackServer closed{testnet::Scheme::Https};
            loadConfig(closed.url("/"));
            closed.stop();
            h.tap(button(kCollectButton));
            loadConfig(server.url("/"));
        }
        ASSERT_TRUE(h.settle());
        EXPECT_TRUE(coins(lobby).empty());
        EXPECT_NE(effects().back(), "sound/bonus_coins.mp3");
        ASSERT_TRUE(waitFor(kBonusPath, 2));
        EXPECT_EQ(requestsTo(kBonusPath).size(), 2u) << "a new next-bonus request";
        h.advance(2.0);
        EXPECT_EQ(balanceText(lobby), c.balanceShown ? "777" : "1,000");
        ASSERT_TRUE(h.settle());
        EXPECT_TRUE(button(kCollectButton)->isVisible()) << "the next answer shows the button again";
    }
}

TEST_F(TimedBonusTest, ACollectTheServerBookedButWhoseAnswerWasLostShowsTheServersBalance) {
    // The server books the bonus, then the connection drops inside its answer. Shared with the
    // server's threads, which may still answer after the test's body.
    auto booked = std::make_shared<std::atomic<int>>(0);
    const std::string due = mutated("lobby_api/bonus_next_ok.json", [](Json::Value& v) { v["seconds"] = 0; });
    const std::string waiting =
        mutated("lobby_api/bonus_next_ok.json", [](Json::Value& v) { v["seconds"] = 3600; });
    server.on("GET", kCollectPath, [booked](const Request&) {
        ++*booked;
        return Response::json(fixture("lobby_api/bonus_collect_ok.json"));
    });
    testnet::Mode cut;
    cut.closeAfter = 10;
    server.setMode(kCollectPath, cut);
    server.on("GET", kBonusPath,
              [booked, due, waiting](const Request&) { return Response::json(*booked ? waiting : due); });
    server.on("GET", kUserInfoPath, [booked](const Request&) {
        return Response::json(R"({"status": "ok", "playerId": 123456, "name": "Lucky Lu", "credits": )" +
                              std::to_string(1000 + 25000 * *booked) + "}");
    });
    dc()->name = "Lucky Lu";
    dc()->setCoin(1000);
    LobbyScene* lobby = openWithBonusDue();
    h.advance(2.0);
    ASSERT_EQ(balanceText(lobby), "1,000");
    EXPECT_TRUE(requestsTo(kUserInfoPath).empty())
        << "the lobby asks for the balance only after a lost collect";

    // The first settle takes the lost collect, whose frame asks for the player's information; the
    // second takes that answer, so the count-up below starts on a known frame.
    h.tap(button(kCollectButton));
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(h.settle());
    h.advance(2.0);
    EXPECT_EQ(booked->load(), 1);
    EXPECT_EQ(requestsTo(kCollectPath).size(), 1u);
    EXPECT_EQ(requestsTo(kUserInfoPath).size(), 1u) << "the lost collect asks for the player's balance";
    EXPECT_EQ(dc()->getCoin(), 26000);
    EXPECT_EQ(balanceText(lobby), "26,000") << "the bar shows what the server counted";
    EXPECT_TRUE(coins(lobby).empty()) << "no coin flight for an answer that never came";
    EXPECT_FALSE(button(kCollectButton)->isVisible()) << "the server's new countdown runs";
    EXPECT_EQ(dc()->name, "Lucky Lu");
}

}  // namespace
}  // namespace lobby_visit
