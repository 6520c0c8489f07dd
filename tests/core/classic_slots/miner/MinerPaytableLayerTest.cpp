// Miner's pay table from its machine's pay-table button: five pages in Miner's places with no frame
// over them, leafed to the last and back, and opened again on the first page.
#include <gtest/gtest.h>

#include <string>

#include "MinerFixture.h"
#include "widgets/ZQButton.h"

using namespace miner_test;

namespace {

using MinerPaytableLayerTest = MinerTest;

// Drives one pay-table layer through a whole visit by tapping its real buttons: open, check the
// layout, leaf to the end and back, close, reopen. Page pictures are numbered from 0, so five
// pages end at picture 4. The steps build on each other, since each tap count assumes the page the
// previous step left.
TEST_F(MinerPaytableLayerTest, FivePagesInMinersPlacesWithoutAFrameReopenOnTheFirst) {
    ASSERT_NE(openOn({}), nullptr);
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ThemedPaytableLayer* layer = m_scene->getPaytableLayer();
    // The cast also gives null for a null layer, so this one check guards every dereference below.
    ASSERT_NE(dynamic_cast<MinerPaytableLayer*>(layer), nullptr);
    ASSERT_TRUE(layer->isShown());
    EXPECT_EQ(layer->getPageCount(), 5);
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art("miner_paytable_0.png"));
    EXPECT_EQ(layer->getPageSprite()->getPosition(), eng::Vec2(480, 404));
    ASSERT_NE(h.findByResource(art("bg.png"), layer), nullptr);
    eng::Node* background = h.findByResource(art("miner_paytable_bg.png"), layer);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), eng::Vec2(480, 368));
    const auto buttons = h.findAll<ZQButton>(layer);
    // The count must hold before buttons[0] is read, and the guard is expected first in the search
    // order.
    ASSERT_EQ(buttons.size(), 4u) << "the guard, two arrows and the back button";
    EXPECT_EQ(buttons[0]->getPosition(), eng::Vec2(480, 368)) << "the touch guard over the page background";
    EXPECT_EQ(layer->getLeftButton()->getPosition(), eng::Vec2(280, 150));
    EXPECT_EQ(layer->getRightButton()->getPosition(), eng::Vec2(680, 150));
    EXPECT_EQ(layer->getBackButton()->getPosition(), eng::Vec2(480, 150));
    // The search stays inside the layer because the board's wheel layer has its own frame.png.
    EXPECT_EQ(h.findByResource(art("frame.png"), layer), nullptr) << "no frame over the pages";

    EXPECT_FALSE(layer->getLeftButton()->isEnabled());
    // Three taps go from page 0 to page 3, one short of the end, to catch an arrow that switches
    // off too early.
    for (int press = 1; press <= 3; ++press) h.tap(layer->getRightButton());
    EXPECT_TRUE(layer->getRightButton()->isEnabled()) << "page 3 is not the last";
    h.tap(layer->getRightButton());
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art("miner_paytable_4.png"));
    EXPECT_FALSE(layer->getRightButton()->isEnabled()) << "page 4 is the last";
    for (int press = 1; press <= 3; ++press) h.tap(layer->getLeftButton());
    EXPECT_TRUE(layer->getLeftButton()->isEnabled()) << "page 1 has one before it";
    h.tap(layer->getLeftButton());
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art("miner_paytable_0.png"));
    EXPECT_FALSE(layer->getLeftButton()->isEnabled());

    // Leafed on and closed, it opens again on the first page.
    h.tap(layer->getRightButton());
    // Now on page 2, where both arrows work, so a kept page would show after reopening.
    h.tap(layer->getRightButton());
    h.tap(layer->getBackButton());
    EXPECT_FALSE(layer->isShown());
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    // The same pointer is used again, so the layer must survive being closed.
    ASSERT_TRUE(layer->isShown());
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art("miner_paytable_0.png"));
    EXPECT_FALSE(layer->getLeftButton()->isEnabled());
    EXPECT_TRUE(layer->getRightButton()->isEnabled());
}

}  // namespace
