// Collecting a mystery gift: the 2 s opening before the collect request, the accepted answer telling
// the lobby (balance, then the gift button) and closing, and every other end (an error, a body that
// is not JSON, a refused connection) showing the notice with the gift still waiting.
#include <string>
#include <vector>

#include "LobbyDialogsFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "lobby/MysteryCollectDialog.h"
#include "lobby/ZQMysteryGift.h"

using namespace lobby_dialogs_test;

namespace {

// Drives the collect dialog from tap to close against the loopback server, with one waiting gift
// of 25000 and a balance of 100. A test sets m_answer, then open() shows the dialog and collect()
// taps, runs the opening and lets the answer in. What the lobby would hear is read from m_posts,
// and the outcome from DataCenter's balance and gift list.
constexpr const char* kCollectPath = "/api/app/mysteryGift.collectGift";

class MysteryCollectDialogTest : public LobbyDialogTest {
protected:
    void SetUp() override {
        // The base goes first: the lines below already use its harness and server.
        LobbyDialogTest::SetUp();
        h.director().setDrawingEnabled(false);  // nothing here looks at pixels
        MysteryGift waiting;
        waiting.giftId = 7;
        waiting.level = 30;
        waiting.bonus = 25000;
        dc()->mysteryGifts = {waiting};
        dc()->setCoin(100);
        // m_answer is read when the request arrives, so a test must set it before collecting.
        server.on("GET", kCollectPath, [this](const Request&) { return Response::json(m_answer); });
        // Both posts go into one list, so their order can be compared as well as their number. The
        // lambda keeps only the pointer `name`, which stays valid because it points at a string
        // literal.
        for (const char* name : {"updateAccount", "collectMysteryGift"}) {
            eng::Notifier::getInstance()->addObserver(
                &m_order, std::string("order-") + name, [this, name](eng::Ref*) { m_posts.push_back(name); },
                name);
        }
    }
    MysteryCollectDialog* open() {
        MysteryCollectDialog* d = MysteryCollectDialog::create(ZQMysteryGift::create(dc()->mysteryGifts[0]));
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        d->show();
        h.frames(18);
        return d;
    }
    // Taps collect and runs the 2 s of the opening; the request has just gone.
    void collect() {
        h.tap(button("mystery_collect_btn.png"));
        // The light grows for 1 s; the second second counts from the frame in which it ended.
        h.frames(118);
        EXPECT_FALSE(h.log().contains("mysteryGift.collectGift")) << "not before the opening ends";
        h.frames(1);
        EXPECT_TRUE(h.log().contains("mysteryGift.collectGift"));
        EXPECT_TRUE(h.settle());
    }

    std::string m_answer;
    PostCounter m_order;
    std::vector<std::string> m_posts;
};

TEST_F(MysteryCollectDialogTest, TheOpeningRunsTwoSecondsThenAnAcceptedCollectTellsTheLobbyAndCloses) {
    // The three amounts differ on purpose: the balance must become 25100 from "credits", the label
    // must show the gift's own 25000, and 99999 must appear nowhere.
    m_answer = R"({"status": "ok", "credits": 25100, "bonus": 99999,
                  "gifts": [{"gift_id": 7, "level": 30, "bonus": 25000, "is_collected": true}]})";
    MysteryCollectDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(h.findByText("$ 25000"), nullptr);
    collect();
    EXPECT_NE(h.findByText("$ 25000"), nullptr) << "the gift's own amount, whatever the answer says";
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/click"});
    EXPECT_EQ(m_posts, (std::vector<std::string>{"updateAccount", "collectMysteryGift"}));
    EXPECT_EQ(dc()->getCoin(), 25100);
    EXPECT_TRUE(dc()->mysteryGifts[0].isCollected);
    h.frames(30);
    EXPECT_EQ(h.find<MysteryCollectDialog>(), nullptr);
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_EQ(server.requestCount(kCollectPath), 1u);
}

TEST_F(MysteryCollectDialogTest, AnyOtherEndShowsTheNoticeAndTheGiftStillWaits) {
    struct Case {
        const char* what;
        std::string answer;
        bool refused;
    };
    // The error answer carries credits and an empty gift list, so using any part of it would show
    // as a balance of 1 or a lost gift. The refused connection comes last because it changes the
    // API base, which is not set back.
    const Case cases[] = {{"an error", R"({"status": "error", "credits": 1, "gifts": []})", false},
                          {"not JSON", "<html>busy</html>", false},
                          {"a refused connection", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // collect() expects no request line before the opening ends, and the previous round's line
        // would break that.
        h.log().clear();
        m_answer = c.answer;
        if (c.refused) dc()->classic_slots_api = "https://127.0.0.1:1/api";
        ASSERT_NE(open(), nullptr);
        collect();
        h.frames(30);
        EXPECT_EQ(h.find<MysteryCollectDialog>(), nullptr);
        ASSERT_NE(h.find<ConnectionErrorDialog>(), nullptr);
        h.tap(button("ui/dialog/error/ok_btn.png"));
        h.frames(30);
        EXPECT_TRUE(m_posts.empty());
        // The next round opens mysteryGifts[0] again, so the gift must survive each failure.
        ASSERT_EQ(dc()->mysteryGifts.size(), 1u);
        EXPECT_FALSE(dc()->mysteryGifts[0].isCollected);
        EXPECT_EQ(dc()->getCoin(), 100);
    }
}

TEST_F(MysteryCollectDialogTest, ADialogThatGoesWithItsRequestOutHearsNothing) {
    m_answer = R"({"status": "ok", "credits": 5, "gifts": []})";
    testnet::Mode held;
    held.hold = true;
    server.setMode(kCollectPath, held);
    MysteryCollectDialog* d = open();
    ASSERT_NE(d, nullptr);
    h.tap(button("mystery_collect_btn.png"));
    // The same 119 frames as in collect(), which cannot be used here: it settles the request while
    // the answer is still held.
    h.frames(119);
    // Makes sure the request has reached the server before the dialog goes; otherwise the test
    // could pass without one being out.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    d->removeFromParent();
    h.frames(2);
    server.release();
    // Only once the answer has come in do the checks below mean anything: had it been used, the
    // balance would be 5.
    EXPECT_TRUE(h.settle());
    EXPECT_TRUE(m_posts.empty());
    EXPECT_EQ(dc()->getCoin(), 100);
}

}  // namespace
