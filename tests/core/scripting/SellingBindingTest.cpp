// The selling dialogs and the celebrations as scripts use them: a store with a buy callback, a big
// win from a list of amounts, a level-up dialog, the pool overlays and the kind constants, and
// tolua++'s errors for wrong arguments.
#include <string>

#include "CoreLuaFixture.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/celebrations/Collection3MWinLayer.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "classic_slots/celebrations/LevelDiamond.h"
#include "dialog/AdsDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/StoreDialog.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "text/BitmapLabel.h"
#include "widgets/ZQButton.h"

using namespace scripting_test;

namespace {

// Drives the selling dialogs and win layers from Lua chunks, then checks from C++ what those
// chunks put on screen. Set-up runs an empty scene first, since the nodes the scripts show are
// later looked up through m_h.find. The scripts leave their results in Lua globals, which
// m_lua.eval reads back as text, so a callback that ran is seen as a changed global. The audio
// service is a shared instance and is reset before each test so that no state carries over.
class SellingBindingTest : public CoreLuaTest {
protected:
    void SetUp() override {
        CoreLuaTest::SetUp();
        m_h.run(eng::Scene::create());
        eng::Audio::getInstance()->reset();
    }
};

// Follows a buy callback from Lua to a tap and back: the script wraps a closure in a CallFunc, the
// store holds it, and a tap on the first row runs it.
TEST_F(SellingBindingTest, AScriptOpensAStoreWithABuyCallback) {
    PayInfo offer;
    offer.payID = "coins_1";
    offer.coins = 1000;
    dc()->pays_coins = {offer};
    ASSERT_TRUE(
        m_lua.run("bought = 0\n"
                  "store = StoreDialog:create(StoreDialogTypeGems)\n"
                  "store:setBuyCallBack(CallFunc:create(function() bought = bought + 1 end))\n"
                  "store:setCloseCallBack(CallFunc:create(function() closed = true end))\n"
                  "store:show()\n"
                  "kinds = StoreDialogTypeCoins .. StoreDialogTypeGems .. RateDialogNormal .. "
                  "RateDialogUpdate .. WinMini .. WinMajor .. WinMega"));
    // Seven constants joined in order: coins 0, gems 1, rate normal 0, rate update 1, then the
    // pool wins 0, 1 and 2.
    EXPECT_EQ(m_lua.eval("kinds"), "0101012");
    StoreDialog* store = m_h.find<StoreDialog>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getKind(), StoreDialogTypeGems);
    // Frames are a sixtieth of a second, so the tap comes 0.3 s after the store was shown.
    m_h.frames(18);
    m_h.tap(store->getRowsLayer()->getChildren().front());
    // The closure adds one on each run, so 1 also rules out a tap that is told twice.
    EXPECT_EQ(m_lua.eval("bought"), "1");
}

TEST_F(SellingBindingTest, AScriptRunsABigWinFromAListAndShowsALevelUp) {
    // Everything is shown from one chunk, with no frame run before the checks below. The
    // makeVector3 text gives p[0] = (1, 2) and p[1] = (30, 40). A nil stands for the end callback
    // where none is wanted.
    ASSERT_TRUE(
        m_lua.run("amounts = vector_int_:new()\n"
                  "amounts:push_back(1000)\n"
                  "amounts:push_back(2000)\n"
                  "big = BigWinLayer:create()\n"
                  "big:showBigWin(amounts, 5, CallFunc:create(function() ended = true end))\n"
                  "levelUp = LevelUpDialog:create(CallFunc:create(function() closed = true end))\n"
                  "levelUp:show()\n"
                  "KindWinLayer:create():show6KindWin()\n"
                  "CollectionJackPotWinLayer:create():showJackPot(3, 123456789, 5, nil)\n"
                  "pool = Collection3MWinLayer:create()\n"
                  "pool:show3MWin(WinMega, 5000, 5, nil)\n"
                  "diamond = LevelDiamond:create()\n"
                  "levelUp:getContentLayer():addChild(diamond)\n"
                  "local p = createCTypeForLua:makeVector3("
                  "'{\"root\":[{\"width\":1,\"height\":2},{\"width\":30,\"height\":40}]}')\n"
                  "diamond:move(p[0], p[1], p[0], p[1], p[1], 1, 0.5)"));
    BigWinLayer* big = m_h.find<BigWinLayer>();
    ASSERT_NE(big, nullptr);
    // Two amounts in the list lead to the super win title.
    EXPECT_EQ(big->getTitle()->getResourceName(), "super_win_1.png");
    // The step is the last amount, 2000, spread over 240 frames, about 8.33 a frame; the sum of
    // the list, 3000, would give 12.5.
    EXPECT_EQ(big->getStep(), 2000.0f / 240);
    EXPECT_NE(m_h.find<LevelUpDialog>(), nullptr);
    EXPECT_NE(m_h.find<KindWinLayer>(), nullptr);
    EXPECT_NE(m_h.find<CollectionJackPotWinLayer>(), nullptr);
    EXPECT_NE(m_h.find<Collection3MWinLayer>(), nullptr);
    ASSERT_NE(m_h.find<LevelDiamond>(), nullptr);
    // No frame has run since move, so the diamond still stands at its first point, p[0].
    EXPECT_EQ(m_h.find<LevelDiamond>()->getPosition(), eng::Vec2(1, 2));
    // 241 frames cover the 240 steps of the count with one to spare, and 120 more leave two
    // seconds for the layer to close and tell the script.
    m_h.frames(241 + 120);
    EXPECT_EQ(m_lua.eval("ended"), "true");
    EXPECT_EQ(m_h.find<BigWinLayer>(), nullptr);
}

TEST_F(SellingBindingTest, WrongArgumentsRaiseToluaErrors) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Each body passes one argument of the wrong kind. A bare Lua function is not a CallFunc and a
    // Lua table is not a vector_int_, so scripts have to build those objects themselves.
    const Case cases[] = {
        {"StoreDialog:create('coins')", "error in function 'create'."},
        {"StoreDialog:create(0):setBuyCallBack(function() end)", "error in function 'setBuyCallBack'."},
        {"BigWinLayer:create():showBigWin({1000}, 5, nil)", "error in function 'showBigWin'."},
        {"LevelUpDialog:create(42)", "error in function 'create'."},
        {"AdsDialog:create('advert.png')", "error in function 'create'."},
        {"CollectionJackPotWinLayer:create():showJackPot('grand', 1, 5, nil)",
         "error in function 'showJackPot'."},
    };
    for (const Case& c : cases) {
        const std::string error = m_lua.errorOf(c.body);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.body << "\n" << error;
    }
    // The refused showBigWin left no layer in the scene, although create had already made one.
    EXPECT_EQ(m_h.find<BigWinLayer>(), nullptr);
}

}  // namespace
