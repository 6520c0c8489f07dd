// China's collection dialogs are the template's on China's record: the intro's target count and
// countdown in yellow, its ticket on China's picture playing China's eight frames.
#include <gtest/gtest.h>

#include "ChinaFixture.h"
#include "art/Sprite.h"
#include "text/TextLabel.h"

using namespace china_test;

namespace {

class ChinaCollectionDialogTest : public ChinaTest {};

TEST_F(ChinaCollectionDialogTest, TheIntrosCountAndCountdownAreYellowOverChinasTicket) {
    const eng::RefPtr<ClassicCollectionDialog> intro(ChinaCollectionDialog::createIntroDialog(27, 3600, nullptr));
    ASSERT_TRUE(intro);
    eng::Node* count = h.findByText("27", intro.get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getColor(), eng::Color3B(255, 255, 0));
    EXPECT_EQ(intro->getCountdownLabel()->getColor(), eng::Color3B(255, 255, 0));
    EXPECT_EQ(h.findByText("Collect", intro.get())->getColor(), eng::Color3B(255, 255, 255));
    auto* ticket = dynamic_cast<eng::Sprite*>(h.findByResource("china_item_collection.png", intro.get()));
    ASSERT_NE(ticket, nullptr);
    intro->onEnter();
    h.frames(6 * 7 + 1);
    EXPECT_EQ(ticket->getResourceName(), "china_collection_anim_7.png") << "eight frames of 0.1 s";
    h.frames(6);
    EXPECT_EQ(ticket->getResourceName(), "china_collection_anim_0.png") << "and round again";
    intro->cleanup();
}

}  // namespace
