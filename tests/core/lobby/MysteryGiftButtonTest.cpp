// The mystery-gift button: the waiting count on its badge, the tap's sound and dialog (the first
// waiting gift's, or the next level's), the recount after a collect, and leaving once nothing waits
// and no next level is known.
#include <string>
#include <vector>

#include "LobbyDialogsFixture.h"
#include "lobby/MysteryCollectDialog.h"
#include "lobby/MysteryGiftButton.h"
#include "lobby/MysteryGiftDialog.h"
#include "widgets/ZQButton.h"

using namespace lobby_dialogs_test;

namespace {

// Runs the mystery-gift button in a live scene against gifts kept in the shared player data. The
// fixture seeds that data before the button exists. The tests then change it, directly or through
// a server answer, and the button catches up when "collectMysteryGift" is posted. Taps and frame
// steps carry the flow on into the dialogs, whose texts, sounds and follow-up posts are checked.
// Data has to be changed before the post, since the post is what makes the button recount.
MysteryGift gift(int id, int level, bool collected) {
    MysteryGift g;
    g.giftId = id;
    g.level = level;
    g.bonus = 1000 * id;
    g.isCollected = collected;
    return g;
}

class MysteryGiftButtonTest : public LobbyDialogTest {
protected:
    void SetUp() override {
        LobbyDialogTest::SetUp();
        h.director().setDrawingEnabled(false);  // nothing here looks at pixels
        // Gifts 1 and 3 wait and gift 2 is collected, so the badge starts at 2 and the first
        // waiting gift is number 1, at level 10.
        dc()->mysteryGifts = {gift(1, 10, false), gift(2, 15, true), gift(3, 20, false)};
        dc()->mysteryGiftAimLevel = 25;
    }
    MysteryGiftButton* add() {
        MysteryGiftButton* b = MysteryGiftButton::create();
        EXPECT_NE(b, nullptr);
        // A failed create is recorded above and null goes back to the caller, so each test asserts
        // on the result before using it.
        if (b) h.runningScene()->addChild(b);
        return b;
    }
    void tapButton(MysteryGiftButton* b) {
        // The tap has to land on the ZQButton nested under the button node, so it is looked up
        // inside b and not in the whole scene.
        ZQButton* tap = h.find<ZQButton>(b);
        ASSERT_NE(tap, nullptr);
        h.tap(tap);
        h.frames(30);
    }
};

TEST_F(MysteryGiftButtonTest, TheBadgeCountsTheWaitingGiftsAndATapOpensTheFirstOne) {
    MysteryGiftButton* b = add();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getBadge()->isVisible());
    EXPECT_EQ(b->getCountLabel()->getString(), "2");
    EXPECT_EQ(b->getOpacity(), 0);
    h.frames(60);
    EXPECT_EQ(b->getBadge()->getOpacity(), 255) << "faded in over 1 s";

    tapButton(b);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/mystery_chest"});
    MysteryCollectDialog* d = h.find<MysteryCollectDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getGiftId(), 1);
    EXPECT_TRUE(shows("Congratulation!\nYou've reached level 10\nCollect your mystery gift."));
}

TEST_F(MysteryGiftButtonTest,
       ACollectRecountsAndTellsTheBarsAndTheLastGiftWithoutANextLevelTakesTheButtonAway) {
    std::vector<std::string> posts;
    PostCounter order;
    for (const char* name : {"updateAccount", "collectMysteryGift"}) {
        // Both observers are registered under &order, so one removeAllObservers call drops them.
        // They hold posts by reference and must be gone before that vector is.
        eng::Notifier::getInstance()->addObserver(
            &order, std::string("order-") + name, [&posts, name](eng::Ref*) { posts.push_back(name); }, name);
    }
    MysteryGiftButton* b = add();
    ASSERT_NE(b, nullptr);
    dc()->mysteryGifts[0].isCollected = true;
    eng::Notifier::getInstance()->postNotification("collectMysteryGift");
    // The button answers the collect with a post of its own, so the list shows the cause first and
    // the button's "updateAccount" second.
    EXPECT_EQ(posts, (std::vector<std::string>{"collectMysteryGift", "updateAccount"}));
    EXPECT_EQ(b->getCountLabel()->getString(), "1");

    // None waiting with a next level: no badge, and the tap names that level.
    dc()->mysteryGifts[2].isCollected = true;
    // With gift 3 collected too, nothing waits. The nonzero aim level is what keeps the button in
    // the scene here.
    dc()->mysteryGiftAimLevel = 12;
    eng::Notifier::getInstance()->postNotification("collectMysteryGift");
    EXPECT_FALSE(b->getBadge()->isVisible());
    EXPECT_FALSE(b->getCountLabel()->isVisible());
    tapButton(b);
    ASSERT_NE(h.find<MysteryGiftDialog>(), nullptr);
    EXPECT_TRUE(shows("When you reach level 12,\nYou'll get mystery gift with a lot chips."));
    EXPECT_TRUE(shows("12"));
    h.tap(button("close_x_btn.png"));
    h.frames(30);
    EXPECT_EQ(h.find<MysteryGiftDialog>(), nullptr);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/mystery_chest", "sound/click"}));

    // Nothing left to wait for: the button fades out over 1 s and goes.
    dc()->mysteryGiftAimLevel = 0;
    // The extra reference keeps the button alive once its parent lets go of it, so getParent() can
    // still be read afterwards.
    eng::RefPtr<MysteryGiftButton> keep(b);
    eng::Notifier::getInstance()->postNotification("collectMysteryGift");
    h.frames(30);
    EXPECT_NE(b->getParent(), nullptr);
    EXPECT_LT(b->getBadge()->getOpacity(), 255);
    // 30 + 31 = 61 frames, one past the 1 s fade at 60 frames a second; the check at 30 frames
    // catches it half way.
    h.frames(31);
    EXPECT_EQ(b->getParent(), nullptr);
    posts.clear();
    eng::Notifier::getInstance()->postNotification("collectMysteryGift");
    EXPECT_EQ(posts, std::vector<std::string>{"collectMysteryGift"}) << "it no longer listens";
    eng::Notifier::getInstance()->removeAllObservers(&order);
}

TEST_F(MysteryGiftButtonTest, ATapCollectsTheFirstGiftFromTheServerAndTheBadgeCountsWhatIsLeft) {
    server.on("GET", "/api/app/mysteryGift.collectGift", [](const Request&) {
        // The answer marks gifts 1 and 2 collected and leaves gift 3, so the badge must fall from
        // 2 to 1, and the credits become the new coin total.
        return Response::json(R"({"status": "ok", "credits": 7000, "gifts": [
            {"gift_id": 1, "level": 10, "bonus": 1000, "is_collected": true},
            {"gift_id": 2, "level": 15, "bonus": 2000, "is_collected": true},
            {"gift_id": 3, "level": 20, "bonus": 3000, "is_collected": false}]})");
    });
    PostCounter accounts;
    count(accounts, "updateAccount");
    MysteryGiftButton* b = add();
    ASSERT_NE(b, nullptr);
    tapButton(b);
    h.tap(button("mystery_collect_btn.png"));
    h.frames(119);
    ASSERT_TRUE(h.settle());
    h.frames(30);
    EXPECT_EQ(h.find<MysteryCollectDialog>(), nullptr);
    EXPECT_EQ(accounts.count, 2) << "the dialog tells the bars, and the button once more";
    EXPECT_EQ(b->getCountLabel()->getString(), "1");
    EXPECT_EQ(dc()->getCoin(), 7000);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/mystery_chest", "sound/click"}));
}

TEST_F(MysteryGiftButtonTest, WithNoGiftAndNoNextLevelTheButtonNeverStays) {
    dc()->mysteryGifts.clear();
    dc()->mysteryGiftAimLevel = 0;
    // The button takes itself out of the scene, so the test holds a reference to ask for its
    // parent after the 61 frames.
    eng::RefPtr<MysteryGiftButton> keep(add());
    h.frames(61);
    EXPECT_EQ(keep->getParent(), nullptr);
}

}  // namespace
