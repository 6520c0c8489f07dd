// The download widget over a lobby icon: where its parts stand for each column, the needs-download
// badge beside it, and what a progress report shows in each state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreHarness.h"
#include "Harness.h"
#include "lobby/LobbyPage.h"
#include "lobby/SlotsDownloadProgress.h"
#include "scene/Scene.h"

namespace {

// Places the download widget in an empty running scene and checks its geometry and its reaction to
// progress reports. The first test walks a table of columns and compares the widget's parts and
// the separate badge position with expected points. The second takes one widget through stopped,
// running, paused and running again; its steps build on each other, because reports count only
// while running and the rings remember the last one they took.
class SlotsDownloadProgressTest : public ::testing::Test {
protected:
    void SetUp() override { m_h.run(eng::Scene::create()); }

    // Members are built in order and destroyed in reverse, so this state exists before the scene
    // harness and outlives it.
    testing_support::CoreHarness m_state;
    testing_support::Harness m_h;
};

TEST_F(SlotsDownloadProgressTest, ThePartsAndTheBadgeSitOnEachColumnsIconArt) {
    struct Case {
        int column;
        float x;
        float partsAt;  // the parts' x in the widget
        float badgeBy;  // the badge's shift right of the icon point
    };
    // Column 2 appears twice: moving the icon by half a point, from 639 to 639.5, moves the parts
    // from 7 to 7.5 inside the widget, while the badge's shift stays 2. The parts' offset thus
    // depends on x as well as on the column.
    const Case cases[] = {
        {0, 214, 3, 2},       {1, 428, 5, 7},  {2, 639, 7, 2},
        {2, 639.5f, 7.5f, 2}, {3, 853, -3, 0}, {4, 1067, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " at " << c.x);
        SlotsDownloadProgress* widget = SlotsDownloadProgress::create(c.column);
        ASSERT_NE(widget, nullptr);
        widget->setPosition(eng::Vec2(c.x, 120), c.column);
        m_h.runningScene()->addChild(widget);
        EXPECT_EQ(widget->getPosition(), eng::Vec2(c.x, 120));
        for (eng::Node* part :
             {static_cast<eng::Node*>(widget->getCoverRing()),
              static_cast<eng::Node*>(widget->getPauseRing()), static_cast<eng::Node*>(widget->getText()),
              static_cast<eng::Node*>(widget->getPauseMark())}) {
            EXPECT_EQ(part->getPosition(), eng::Vec2(c.partsAt, 49.5f)) << part->describe();
        }
        EXPECT_EQ(widget->getFrame()->getPosition(), eng::Vec2(0, 0)) << "the column's frame stays";
        // Placed twice (the page is rebuilt on every visit): the same spot.
        widget->setPosition(eng::Vec2(c.x, 120), c.column);
        // The offset is worked out afresh on each call. If it were added to the old one, column 0
        // would end at 6 and not at 3.
        EXPECT_EQ(widget->getText()->getPosition(), eng::Vec2(c.partsAt, 49.5f));

        // In column 1 the badge lands at 428 + 7 = 435, with y unchanged.
        EXPECT_EQ(LobbyPage::fixedNeedDownload(eng::Vec2(c.x, 120), c.column),
                  eng::Vec2(c.x + c.badgeBy, 120));
        widget->removeFromParent();
    }
    EXPECT_EQ(LobbyPage::fixedNeedDownload(eng::Vec2(10, 20), 5), eng::Vec2(10, 20)) << "no such column";
}

TEST_F(SlotsDownloadProgressTest, AReportShowsOnlyWhileRunningAndIsCutToAWholePercent) {
    SlotsDownloadProgress* widget = SlotsDownloadProgress::create(1);
    ASSERT_NE(widget, nullptr);
    m_h.runningScene()->addChild(widget);
    EXPECT_TRUE(widget->isStopped()) << "idle after creation";
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->getFrame()->getOpacity(), SlotsDownloadProgress::kOpacity);
    EXPECT_TRUE(widget->getCoverRing()->isReverseDirection());
    EXPECT_FLOAT_EQ(widget->getCoverRing()->getScale(), 1.01f);

    widget->setProgress(0.5f);
    EXPECT_EQ(widget->getText()->getString(), "WAITING") << "ignored while stopped";
    // The cover starts at 100, hiding the whole ring, and an ignored report must leave it there.
    EXPECT_FLOAT_EQ(widget->getCoverRing()->getPercentage(), 100);

    widget->resume();
    struct Case {
        float share;
        const char* text;
        float cover;
    };
    // The rows run in order on one widget. For 0.379 the text is cut to 37%, but the cover keeps
    // the fraction: 100 - 37.9 = 62.1. The report of 2 counts as 1 and leaves the cover at 0,
    // which the -1 and NaN rows then still find.
    const Case cases[] = {
        {0.379f, "37%", 62.1f}, {0.29f, "29%", 71}, {0.999f, "99%", 0.1f},
        {1, "100%", 0},         {0, "WAITING", 0},  // the text only: the rings keep the last report
        {2, "100%", 0},         {-1, "WAITING", 0}, {std::numeric_limits<float>::quiet_NaN(), "WAITING", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        widget->setProgress(c.share);
        EXPECT_EQ(widget->getText()->getString(), c.text);
        EXPECT_NEAR(widget->getCoverRing()->getPercentage(), c.cover, 1e-3);
        // The two rings always complete each other to 100, also in the rows that change only the
        // text.
        EXPECT_NEAR(widget->getPauseRing()->getPercentage(), 100 - c.cover, 1e-3);
    }

    // Paused, then back: the text returns after 0.2 s and the rings shrink away by 0.4 s.
    widget->stop();
    // 24 frames are 0.4 s at 60 frames a second, enough for the text to shrink away and the pause
    // ring to reach its 0.8.
    m_h.frames(24);
    EXPECT_NEAR(widget->getText()->getScale(), 0, 1e-4);
    widget->stop();
    EXPECT_FLOAT_EQ(widget->getPauseRing()->getScale(), 0.8f) << "stopping twice changes nothing";
    widget->resume();
    EXPECT_FALSE(widget->isStopped());
    m_h.frames(12);
    // At 0.2 s the pause mark is already gone and the text is only about to grow, so the two are
    // not seen together at this point.
    EXPECT_NEAR(widget->getPauseMark()->getScale(), 0, 1e-4);
    EXPECT_NEAR(widget->getText()->getScale(), 0, 1e-4) << "the text waits 0.2 s";
    m_h.frames(12);
    EXPECT_FLOAT_EQ(widget->getText()->getScale(), 1);
    EXPECT_NEAR(widget->getPauseRing()->getScale(), 0, 1e-4);
    widget->removeFromParent();
}

}  // namespace
