// Egypt's pay table from its machine's pay-table button: its five pages and its own places, the
// page background and its touch guard lower and the buttons under them lower than the template's.
#include <gtest/gtest.h>

#include <string>

#include "EgyptFixture.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "widgets/ZQButton.h"

using namespace egypt_test;

namespace {

using EgyptPaytableLayerTest = EgyptTest;

// Opens the machine with no history, taps the pay-table button and inspects the layer the scene
// then returns. The first page and the resting places are checked before the right arrow is
// pressed, because the presses change the picture that the page sprite shows.
TEST_F(EgyptPaytableLayerTest, FivePagesInEgyptsPlacesFromThePayTableButton) {
    openEmpty();
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ThemedPaytableLayer* layer = m_scene->getPaytableLayer();
    // The getter returns the base type, so the cast is what shows that Egypt's own layer was
    // built; a null layer fails here too, before anything is read through it.
    ASSERT_NE(dynamic_cast<EgyptPaytableLayer*>(layer), nullptr);
    ASSERT_TRUE(layer->isShown());
    const std::string art = PlatformAPI::getExtpath() + "egypt/";
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art + "egypt_paytable_0.png");
    EXPECT_EQ(layer->getPageSprite()->getPosition(), eng::Vec2(480, 404));
    eng::Node* background = h.findByResource(art + "egypt_paytable_bg.png", layer);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), eng::Vec2(480, 350));
    const auto buttons = h.findAll<ZQButton>(layer);
    // Stops the test on a wrong count, so that indexing the first button below stays in range.
    ASSERT_EQ(buttons.size(), 4u) << "the guard, two arrows and the back button";
    EXPECT_EQ(buttons[0]->getPosition(), eng::Vec2(480, 350)) << "the touch guard over the page background";
    EXPECT_EQ(layer->getLeftButton()->getPosition(), eng::Vec2(280, 155));
    EXPECT_EQ(layer->getRightButton()->getPosition(), eng::Vec2(680, 155));
    EXPECT_EQ(layer->getBackButton()->getPosition(), eng::Vec2(480, 155));
    eng::Node* frame = h.findByResource(art + "frame.png", layer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(480, 372));

    // Pages count from 0, so four presses lead from page 0 to page 4, the fifth.
    for (int press = 1; press <= 4; ++press) h.tap(layer->getRightButton());
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art + "egypt_paytable_4.png");
    EXPECT_FALSE(layer->getRightButton()->isEnabled()) << "page 4 is the last";
}

}  // namespace
