// The coin shower: it joins the running scene, launches 100 coins of the atlas, and leaves when the
// last one has landed.
#include "WidgetsFixture.h"
#include "art/ResourceLog.h"
#include "widgets/CoinAnim.h"

using namespace widgets_test;

namespace {

using CoinAnimTest = WidgetTest;

TEST_F(CoinAnimTest, HundredCoinsLandAndTheLayerLeaves) {
    for (int type : {ShowCoinFromSides, ShowCoinFromBottom}) {
        CoinAnim* anim = CoinAnim::create();
        ASSERT_NE(eng::ResourceLog::getInstance().latest("ui/coin_anim.plist"), nullptr);
        anim->showCoinsAnim(type);
        EXPECT_EQ(anim->getParent(), scene());
        EXPECT_EQ(anim->getChildrenCount(), 100u);
        EXPECT_EQ(anim->getOpacity(), 0);
        EXPECT_EQ(anim->getContentSize(), eng::Size(960, 640));
        m_h.frames(59);
        EXPECT_EQ(anim->getParent(), scene()) << "no coin lands within a second";
        m_h.frames(60);
        EXPECT_EQ(m_h.find<CoinAnim>(), nullptr) << "gone once every coin landed (at most 1.9 s)";
    }
}

}  // namespace
