// The earn-free list: one row per provider with an offer wall to show, numbered without gaps; only
// "FYBER" opens its wall, and a row the list no longer holds is ignored.
#include "PurchaseFixture.h"
#include "art/ArtManifest.h"
#include "dialog/EarnFreeDialog.h"

using namespace dialog_test;

namespace {

// Runs the earn-free list on three providers, the middle one without a wall to show. The set-up
// fills the shared list before the dialog is created, shows it, lets the entrance end and clears
// the log, so a test sees only what its own taps cause. Rows are found by their button picture and
// told apart by tag, which is the index in the provider list and not the place on screen.
EarnFreeInfo provider(const char* id, bool wall) {
    EarnFreeInfo info;
    info.freeID = id;
    info.needShowOfferWall = wall;
    return info;
}

class EarnFreeDialogTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        eng::ArtManifest::getInstance().set("ui/dialog/earn_free/earn_free.png", eng::Size(640, 420));
        dc()->frees = {provider("FYBER", true), provider("TAPJOY", false), provider("SSA", true)};
        EarnFreeDialog* d = EarnFreeDialog::create();
        ASSERT_NE(d, nullptr);
        d->show();
        m_h.frames(18);
        m_h.log().clear();
    }
    // Searching inside each button for the row picture leaves the exit button out. The order is
    // the one findAll gives, and the tests count on the upper row coming first.
    std::vector<ZQButton*> rows() {
        std::vector<ZQButton*> out;
        for (ZQButton* b : m_h.findAll<ZQButton>())
            if (m_h.findByResource("ui/dialog/earn_free/earn_free_btn.png", b)) out.push_back(b);
        return out;
    }
};

TEST_F(EarnFreeDialogTest, ListsTheShownProvidersWithoutGaps) {
    const float bh = 420, bw = 640;
    auto* first = m_h.findByText("FREE COINS 1");
    auto* second = m_h.findByText("FREE COINS 2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_h.findByText("FREE COINS 3"), nullptr);
    EXPECT_EQ(first->getPosition(), eng::Vec2(160, bh + 5));
    // Rows are 80 apart, 425 then 345. SSA is third in the data but takes the second place and the
    // number 2, because the hidden TAPJOY uses up neither.
    EXPECT_EQ(second->getPosition(), eng::Vec2(160, bh - 75));
    EXPECT_EQ(first->getAnchorPoint(), eng::Vec2(0, 0.5f));
    const std::vector<ZQButton*> buttons = rows();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getTag(), 0);
    EXPECT_EQ(buttons[0]->getPosition(), eng::Vec2(bw - 135, bh + 10));
    EXPECT_EQ(buttons[1]->getTag(), 2) << "the index of the SSA row";
    EXPECT_EQ(buttons[1]->getPosition(), eng::Vec2(bw - 135, bh - 70));
    EXPECT_EQ(button("ui/dialog/exit_btn.png")->getPosition(), eng::Vec2(bw + 45, bh + 75));
}

TEST_F(EarnFreeDialogTest, OnlyFyberOpensItsWallAndAVanishedRowIsIgnored) {
    const std::vector<ZQButton*> buttons = rows();
    ASSERT_EQ(buttons.size(), 2u);
    m_h.tap(buttons[1]);
    EXPECT_TRUE(m_h.log().contains("id = SSA"));
    EXPECT_FALSE(m_h.log().contains("showFyberOfferWall"));
    EXPECT_TRUE(DesktopU::callsOf("showSponsor").empty());
    m_h.tap(buttons[0]);
    EXPECT_TRUE(m_h.log().contains("id = FYBER"));
    EXPECT_TRUE(m_h.log().contains("showFyberOfferWall"));
    EXPECT_EQ(DesktopU::callsOf("showSponsor").size(), 1u);
    EXPECT_EQ(clicks(), 2);

    // Two entries leave indexes 0 and 1, so the SSA button, built earlier with tag 2, now points
    // past the end. Its tap still clicks but must stop before a provider is read.
    dc()->frees.resize(2);
    m_h.log().clear();
    m_h.tap(buttons[1]);
    EXPECT_EQ(clicks(), 3);
    EXPECT_FALSE(m_h.log().contains("id = "));
    EXPECT_TRUE(m_h.log().contains("no provider 2"));
    m_h.tap(button("ui/dialog/exit_btn.png"));
    EXPECT_TRUE(m_h.find<EarnFreeDialog>()->isDismissing());
}

}  // namespace
