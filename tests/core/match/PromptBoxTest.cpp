// The win strip of a tournament machine: it polls for the latest win notice only while the lobby
// configuration turns notifications on, first a minute after it enters, then at the interval each
// answer names; a notice slides it down for five seconds in five coloured pieces.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameCount.h"
#include "MachineFixture.h"
#include "match/MatchPanels.h"
#include "match/PromptBox.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"

namespace {

using testing_support::MachineServer;

// The last part is the id of the notice shown last, 0 before there was one, so the path a poll
// goes to tells what the strip remembers.
std::string noticePath(int last) {
    return MachineServer::tourPath("/notification/latest/game/7/last/" + std::to_string(last));
}

// The argument next is a raw piece of JSON with its own trailing comma, such as "next":5, and an
// empty one leaves the key out. That lets a case send a value of the wrong type.
std::string notice(int id, const std::string& next) {
    return R"({"status":"ok",)" + next + R"("notification":{"userId":"9","playerName":"Bob","avatarId":"",)" +
           R"("winning":1234567,"notificationId":)" + std::to_string(id) + R"(,"gameId":7}})";
}

class PromptBoxTest : public testing_support::MachineFixture {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        // The switch is on before any strip is put; the one test that wants it off turns it off
        // before calling put().
        dc()->supportNotification = true;
        m_panels = MatchPanels::create(m_scene.get());
        ASSERT_TRUE(m_panels);
    }
    PromptBox* put() {
        m_panels->putPromptBox(7);
        return m_panels->getPromptBox();
    }
    eng::Vec2 above(PromptBox* strip) const {
        // The strip hangs by the middle of its top edge, so this puts its top at 640 + height + 50
        // and its bottom at 690, clear of the 640 line it slides down to.
        return eng::Vec2(480, 640 + strip->getContentSize().height + 50);
    }
    // Polls sent so far (each logs its address as it is made, once more if it fails).
    size_t polls() {
        // The path is cut off before the id, so polls are counted whichever notice they ask after.
        return h.log().count(MachineServer::tourPath("/notification/latest/game/7/last/")) -
               h.log().count("HTTP request failed: ");
    }
    // The frames (from now, 1-based) in which a poll went out, over `frames` frames.
    std::vector<int> pollFrames(int frames) {
        return match_test::framesWhenCountGrows(h, [this] { return polls(); }, frames);
    }
    // The strip's text as its pieces, each with its colour.
    static std::vector<std::pair<std::string, eng::Color3B>> pieces(PromptBox* strip) {
        std::vector<std::pair<std::string, eng::Color3B>> out;
        for (eng::Node* child : strip->getTextRow()->getChildren()) {
            // The cast passes over children of the row that are not labels, so the result holds
            // only text, in the order it was added.
            auto* text = dynamic_cast<eng::TextLabel*>(child);
            if (text) out.emplace_back(text->getString(), text->getColor());
        }
        return out;
    }

    eng::RefPtr<eng::Scene> m_scene;
    eng::RefPtr<MatchPanels> m_panels;
};

TEST_F(PromptBoxTest, WithNotificationsOffItNeverAsksAndStaysAbove) {
    dc()->supportNotification = false;
    PromptBox* strip = put();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getPosition(), above(strip));
    EXPECT_EQ(strip->getAnchorPoint(), eng::Vec2(0.5f, 1));
    // The first poll would be due after 60 s, so 200 s leave room for it and for repeats a minute
    // apart.
    h.advance(200);
    EXPECT_EQ(polls(), 0u);
    EXPECT_EQ(strip->getPosition(), above(strip));
}

TEST_F(PromptBoxTest, ANoticeSlidesDownInItsPiecesAndTheNextPollCarriesItsId) {
    server.queue(noticePath(0), testnet::Response::json(notice(42, "")));
    PromptBox* strip = put();
    // A minute is 3600 frames, and the poll goes out in the very last of them, not sooner.
    EXPECT_EQ(pollFrames(3600), (std::vector<int>{3600}));
    ASSERT_TRUE(h.settle());  // the answer's frame
    ASSERT_EQ(server.requestsTo(noticePath(0)).size(), 1u);
    const eng::Color3B white(255, 255, 255);
    // The double spaces belong to the white pieces and keep the coloured ones apart. The amount is
    // written without thousands separators.
    EXPECT_EQ(pieces(strip),
              (std::vector<std::pair<std::string, eng::Color3B>>{{"Awesome!  ", white},
                                                                 {"Bob", eng::Color3B(255, 200, 0)},
                                                                 {"  win  ", white},
                                                                 {"$ 1234567", eng::Color3B(255, 0, 0)},
                                                                 {"  coins!", white}}));
    // The notice's avatarId is empty, and the picture goes by the userId 9.
    EXPECT_EQ(strip->getAvatar()->getAvatarId(), "9");
    EXPECT_EQ(strip->getLastId(), 42);

    // Down in a second, five seconds shown, up in a second.
    h.frames(59);
    // After 59 frames the slide is still one short of its second; the next one brings it to its
    // place.
    EXPECT_NE(strip->getPosition(), eng::Vec2(480, 640));
    h.frames(1);
    EXPECT_NEAR(strip->getPosition().y, 640, 0.01);
    h.frames(300);
    EXPECT_NEAR(strip->getPosition().y, 640, 0.01);
    h.frames(60);
    // The frames 59, 1, 300 and 60 make 420, and the answer's own makes 421. The next poll comes
    // 3600 - 421 = 3179 frames on, so the minute runs from the poll and not from the end of the
    // notice.
    EXPECT_EQ(strip->getPosition(), above(strip));

    // No "next": a minute again, asking after the notice shown.
    EXPECT_EQ(pollFrames(3600 - 421), (std::vector<int>{3600 - 421}));
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(server.requestsTo(noticePath(42)).size(), 1u);
}

TEST_F(PromptBoxTest, TheNextPollFollowsTheAnswersIntervalWhenItCanBeWaitedFor) {
    struct Case {
        const char* next;
        int frames;
    };
    // Only a positive number is taken as seconds, 5 giving 300 frames. Zero, a negative number and
    // text all fall back to the minute.
    for (const Case& c : {Case{R"("next":5,)", 300}, Case{R"("next":0,)", 3600}, Case{R"("next":-3,)", 3600},
                          Case{R"("next":"x",)", 3600}}) {
        SCOPED_TRACE(c.next);
        m_scene->removeAllChildren();
        h.log().clear();
        server.queue(noticePath(0), testnet::Response::json(notice(0, c.next)));
        PromptBox* strip = put();
        EXPECT_EQ(pollFrames(3600), (std::vector<int>{3600}));
        EXPECT_EQ(pollFrames(c.frames), (std::vector<int>{c.frames}));
        // The interval is held in seconds: 300 / 60 = 5, and 3600 / 60 = 60 for the fallbacks.
        EXPECT_EQ(strip->getInterval(), c.frames / 60);
    }
}

TEST_F(PromptBoxTest, MissingKeysTakeTheirDefaults) {
    server.queue(noticePath(0), testnet::Response::json(R"({"status":"ok","notification":{}})"));
    PromptBox* strip = put();
    pollFrames(3600);
    ASSERT_TRUE(h.settle());
    const auto shown = pieces(strip);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].first, "unknown");
    EXPECT_EQ(shown[3].first, "$ 0");
    EXPECT_EQ(strip->getAvatar()->getAvatarId(), "000000");
}

TEST_F(PromptBoxTest, AnUnusableAnswerOrAFailedTransferShowsNothingAndPollsAnIntervalOn) {
    testnet::LoopbackServer closed{testnet::Scheme::Https};
    closed.stop();
    struct Case {
        const char* what;
        const char* answer;  // null: the connection is refused
    };
    for (const Case& c :
         {Case{"not JSON", "<html>busy</html>"}, Case{"an error status", R"({"status":"error"})"},
          Case{"a refused connection", nullptr}}) {
        SCOPED_TRACE(c.what);
        m_scene->removeAllChildren();
        h.log().clear();
        dc()->api_tour = c.answer ? server.url("/tour") : closed.url("/tour");
        // A default answer and not a queued one, because the second poll, at frame 7200, must get
        // the same reply as the first.
        if (c.answer) server.setDefault(noticePath(0), testnet::Response::json(c.answer));
        PromptBox* strip = put();
        // A failure does not stop the polling: the second poll follows a minute after the first,
        // as it would after a good answer without an interval.
        EXPECT_EQ(pollFrames(7200), (std::vector<int>{3600, 7200}));
        EXPECT_TRUE(pieces(strip).empty());
        EXPECT_EQ(strip->getPosition(), above(strip));
        // Only a broken transfer writes this line; an answer that arrives but cannot be used does
        // not.
        EXPECT_EQ(h.log().contains("m_pNotifyApi failed"), c.answer == nullptr);
    }
}

TEST_F(PromptBoxTest, ANoticeWhileShownSlidesOnFromWhereTheStripIs) {
    PromptBox* strip = put();
    WinInfoNotification win;
    win.playerName = "Bob";
    // The notice is handed over directly, without a poll, so the moment at which the second one
    // interrupts the first is exact.
    strip->showMessage(win);
    h.frames(30);
    const eng::Vec2 halfway = strip->getPosition();
    EXPECT_LT(halfway.y, above(strip).y);
    EXPECT_GT(halfway.y, 640);
    strip->showMessage(win);
    h.frames(1);
    EXPECT_LT(strip->getPosition().y, halfway.y) << "on down from where it was";
    // Together with the frame before, this is a full second: the slide takes its 60 frames even
    // though it started halfway down.
    h.frames(59);
    EXPECT_NEAR(strip->getPosition().y, 640, 0.01);
    // The second notice came at frame 30, so this is frame 390. The first one's time would have
    // ended at 360 and the strip would already be rising.
    h.frames(300);
    EXPECT_NEAR(strip->getPosition().y, 640, 0.01) << "its five seconds start anew";
    h.frames(1);
    EXPECT_GT(strip->getPosition().y, 640.01);
    // The second notice replaces the first one's text; pieces merely added would make ten.
    EXPECT_EQ(pieces(strip).size(), 5u) << "one notice's pieces";
}

}  // namespace
