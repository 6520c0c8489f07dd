// The advert dialog: the downloaded picture is the button; a free-coins advert of the sponsor
// "FYBER" opens the offer wall 0.1 s after each tap and stays, any other type only clicks.
#include "PurchaseFixture.h"
#include "dialog/AdsDialog.h"

using namespace dialog_test;

namespace {

using AdsDialogTest = PurchaseTest;

// Each case shows one advert, taps its picture twice and counts the sponsor calls after each tap.
// The call must be absent five frames after a tap and present on the sixth, which at 60 frames a
// second is 0.1 s.
TEST_F(AdsDialogTest, AFyberAdvertOpensTheOfferWallAfterEachTapAndStays) {
    struct Case {
        const char* type;
        size_t walls;
    };
    for (const Case& c : {Case{"FYBER", 2}, Case{"TAPJOY", 0}}) {
        SCOPED_TRACE(c.type);
        // The sponsor calls are compared as totals, so the first case's two calls must be
        // forgotten before the second case, which expects none.
        DesktopU::reset();
        dc()->needKeepAppAlive = false;
        FreeADInfo ad;
        ad.freeType = c.type;
        ad.imgName = "free_ad_3.png";
        AdsDialog* d = AdsDialog::create(ad);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getFreeADInfo().freeType, c.type);
        d->show();
        m_h.frames(18);
        ZQButton* picture = button(PlatformAPI::getExtpath() + "free_ad_3.png");
        ASSERT_NE(picture, nullptr) << "the picture lies directly in the download folder";
        EXPECT_EQ(picture->getPosition(), eng::Vec2(480, 320));
        EXPECT_EQ(button("ui/store_close_btn.png")->getPosition(), eng::Vec2(950, 600));
        eng::Audio::getInstance()->clearCalls();
        // FYBER expects 2 / 2 = 1 wall per tap, so the count goes 0, 1 after the first tap and 1,
        // 2 after the second. TAPJOY gives 0, and both checks then demand that nothing is called.
        const size_t perTap = c.walls / 2;
        for (size_t tap = 0; tap < 2; ++tap) {
            m_h.tap(picture);
            m_h.frames(5);
            EXPECT_EQ(DesktopU::callsOf("showSponsor").size(), tap * perTap) << "0.1 s later";
            m_h.frames(1);
            EXPECT_EQ(DesktopU::callsOf("showSponsor").size(), (tap + 1) * perTap);
        }
        EXPECT_EQ(DesktopU::callsOf("showSponsor").size(), c.walls);
        EXPECT_EQ(dc()->needKeepAppAlive, c.walls > 0);
        EXPECT_EQ(clicks(), 2);
        EXPECT_TRUE(purchases().empty());
        EXPECT_FALSE(d->isDismissing());
        // The taps leave the dialog open, so the case takes it off the scene itself. The next case
        // looks up a button by the same picture name and must find its own.
        d->removeFromParent();
    }
}

}  // namespace
