// The other tournament and quick-match parts as a machine scene uses them: each made with what it
// is for and taking the place its art will take; the start notice shows and closes as a dialog.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "Harness.h"
#include "match/MatchMgr.h"
#include "match/PromptBox.h"
#include "match/SunmPromptBox.h"
#include "match/TBXQuickMatchLayer.h"
#include "match/TourStartDialog.h"
#include "scene/Scene.h"

namespace {

TEST(MatchParts, EachIsMadeForItsMachineOrKind) {
    // The state is made before the harness and so outlasts it, as everything the harness runs
    // relies on it.
    testing_support::CoreHarness state;
    testing_support::Harness h;
    GameInfo info;
    info.gameId = 7;
    info.name = "africa";
    // No scene runs in this test: each part must be complete from its create call alone, without
    // having entered a scene.
    MatchMgr* watcher = MatchMgr::create(info);
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->isVisible());
    EXPECT_EQ(watcher->getGameInfo().name, "africa");

    PromptBox* strip = PromptBox::create(7);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getGameId(), 7);
    // The size comes from the class's constants, so code that places the strip by its height gets
    // a usable value before there is art.
    EXPECT_EQ(strip->getContentSize(), eng::Size(PromptBox::kWidth, PromptBox::kHeight));

    TBXQuickMatchLayer* quick = TBXQuickMatchLayer::create();
    ASSERT_NE(quick, nullptr);
    quick->setRootPosition(eng::Vec2(-235, 320));
    EXPECT_EQ(quick->getRootPosition(), eng::Vec2(-235, 320));
    EXPECT_EQ(quick->getContentSize(), eng::Size(TBXQuickMatchLayer::kWidth, TBXQuickMatchLayer::kHeight));

    // Both kinds share one class, so each object must remember which kind it was made for.
    for (MatchType type : {tbx_match, sunmarsh_match}) {
        Sunmarsh::SunmPromptBox* winners = Sunmarsh::SunmPromptBox::create(type);
        ASSERT_NE(winners, nullptr);
        EXPECT_EQ(winners->getMatchType(), type);
        EXPECT_GT(winners->getContentSize().height, 0);
    }
}

TEST(MatchParts, TheStartNoticeShowsAndClosesAsADialog) {
    testing_support::CoreHarness state;
    testing_support::Harness h;
    h.run(eng::Scene::create());
    GameInfo info;
    info.gameId = 7;
    // Only the game's id is filled in; the notice must still be made when the tournament's details
    // are left at their defaults.
    TourStartDialog* notice = TourStartDialog::create(info);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getGameInfo().gameId, 7);
    notice->show();
    EXPECT_EQ(h.find<TourStartDialog>(), notice);
    // The entrance is given half a second before the dismissal, and the exit a full one, because
    // the dialog stays in the tree until its exit has run.
    h.frames(30);
    notice->dismiss();
    h.frames(60);
    EXPECT_EQ(h.find<TourStartDialog>(), nullptr);
}

}  // namespace
