// Ocean's collection dialogs are the template's on Ocean's record: the intro's ticket playing
// Ocean's fourteen frames, and the price standing lower on the use-gems button.
#include <gtest/gtest.h>

#include "OceanFixture.h"
#include "art/Sprite.h"
#include "text/TextLabel.h"

using namespace ocean_test;

namespace {

class OceanCollectionDialogTest : public OceanTest {};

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

}  // namespace
