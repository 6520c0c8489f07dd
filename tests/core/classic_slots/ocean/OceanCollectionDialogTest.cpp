// Ocean's collection dialogs are the template's on Ocean's record: the intro's ticket playing
// Ocean's fourteen frames, the price standing lower on the use-gems button, whose double tap buys
// Ocean's time once, and the finish dialog closing on a background tap from three seconds on.
#include <gtest/gtest.h>

#include "Files.h"
#include "OceanFixture.h"
#include "art/Sprite.h"
#include "base/Ref.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

using namespace ocean_test;

namespace {

class OceanCollectionDialogTest : public OceanTest {
protected:
    void tapBackground() {
        h.touchDown(eng::Vec2(20, 20));
        h.touchUp(eng::Vec2(20, 20));
    }
    // The collection dialog on the stage that shows this frame and is not closing; null when none.
    ClassicCollectionDialog* dialogWith(const std::string& frame) {
        for (ClassicCollectionDialog* d : h.findAll<ClassicCollectionDialog>()) {
            if (!d->isDismissing() && h.findByResource(frame, d)) return d;
        }
        return nullptr;
    }
};

TEST_F(OceanCollectionDialogTest, TheIntrosTicketPlaysFourteenFramesAndItsCountdownRuns) {
    const eng::RefPtr<ClassicCollectionDialog> intro(OceanCollectionDialog::createIntroDialog(27, 3661, nullptr));
    ASSERT_TRUE(intro);
    auto* ticket = dynamic_cast<eng::Sprite*>(h.findByResource("ocean_item_collection.png", intro.get()));
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:01:00") << "the second under way counted off";
    intro->onEnter();
    h.frames(60);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:00:59") << "a second later";
    // One whole round of 84 frames, then thirteen frames of six on.
    h.frames(84 + 6 * 13 + 1 - 60);
    EXPECT_EQ(ticket->getResourceName(), "ocean_collection_anim_13.png") << "fourteen frames of 0.1 s";
    h.frames(6);
    EXPECT_EQ(ticket->getResourceName(), "ocean_collection_anim_0.png") << "and round again";
    intro->cleanup();
}

TEST_F(OceanCollectionDialogTest, ThePriceStandsLowOnTheUseGemsButton) {
    const eng::RefPtr<ClassicCollectionDialog> useGem(
        OceanCollectionDialog::createUseGemDialog(10, 600, nullptr, nullptr));
    ASSERT_TRUE(useGem);
    eng::Node* price = h.findByText("10", useGem.get());
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getPosition(), eng::Vec2(110, 24));
}

TEST_F(OceanCollectionDialogTest, TwoTapsOnUseGemsBuyOceansTimeOnce) {
    const std::string buyTime = MachineServer::machineRoot("ocean") + "/app/buyTime";
    server.serve(buyTime, testnet::Response::json(testing_support::fixture("classic_slots/buy_time_ok.json")));
    dc()->setGem(50);
    openOn();
    spinOn(testing_support::fixture("machines/ocean/spin_ocean_collection_time_over.json"));
    const char* const useGems = "ocean_collection_use_gem_button.png";
    ASSERT_GE(until([&] { return dialogWith(useGems) != nullptr; }), 0) << h.sceneTree();
    h.frames(30);
    ClassicCollectionDialog* dialog = dialogWith(useGems);
    ASSERT_NE(dialog, nullptr);
    auto* use = dynamic_cast<ZQButton*>(h.findByResource(useGems, dialog)->getParent());
    ASSERT_NE(use, nullptr);
    h.tap(use);
    h.tap(use);
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    const auto asked = server.requestsTo(buyTime);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rawQuery, "uid=100001&token=tok1&gameid=12");
    EXPECT_TRUE(dialog->isDismissing()) << "closed by the answer";
    h.frames(300);
}

TEST_F(OceanCollectionDialogTest, TheFinishDialogClosesOnABackgroundTapFromThreeSecondsOn) {
    int closed = 0;
    const eng::RefPtr<ClassicCollectionDialog> finish(
        OceanCollectionDialog::createFinishDialog(1234, eng::CallFunc::create([&closed] { ++closed; })));
    ASSERT_TRUE(finish);
    h.run(eng::Scene::create());
    finish->show();
    h.frames(179);
    tapBackground();
    EXPECT_FALSE(finish->isDismissing()) << "179 frames after it showed";
    EXPECT_EQ(closed, 0);
    h.frames(1);
    tapBackground();
    EXPECT_TRUE(finish->isDismissing()) << "180 frames after it showed";
    EXPECT_EQ(closed, 1);
    h.frames(30);
}

}  // namespace
