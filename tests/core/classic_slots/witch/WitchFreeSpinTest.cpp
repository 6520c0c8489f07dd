// Witch's free spins, tickets and pay table: the award over a board without the wild layers'
// pictures, the snapshots on Witch's grid turning into a board of plain symbols, the tickets' twenty
// frames and their flight to the ticket button, and the pages over the machine.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WitchFixture.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/template/TicketEvent.h"

using namespace witch_test;

namespace {

class WitchFreeSpinTest : public WitchTest {};

// The answer is queued before the tap, since the spin takes it from the server. The test then
// follows one chain in order: landing, the step that starts the free spins, the award on the flip
// layer, the tap on its start picture and the change to free-spin status. Each wait has a frame
// limit, so a step that never comes fails the test instead of hanging it.
TEST_F(WitchFreeSpinTest, TheAwardShowsOverABoardWithoutTheWildsPicturesAndTurnsIntoPlainSymbols) {
    openOn();
    const std::string marks = "[[1,0,0],[0,1,0],[0,0,1],[0,0,0],[0,0,0]]";
    // The marks repeat where 17 stands: reel 0 row 0, reel 1 row 1, reel 2 row 2. The board also
    // holds a 12 on reel 3 and a 13 on reel 4, so there are wild flips whose sprites the award has
    // to clear.
    server.queue(kSpinPath, testnet::Response::json(
                                answerOf(record("[[17,2,3],[4,17,6],[7,8,17],[12,1,2],[3,13,5]]",
                                                R"("free_count":10,"win_free_count":10,"scatter_matrix":)" +
                                                    marks + R"(,"scatter_choose":)" + marks),
                                         R"("win_free":true,)")));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_TRUE(runUntil([this] { return started("free spins"); }));
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
    // Needed for the zero counts below: without sprites here, an empty wild layer under the award
    // would prove nothing.
    EXPECT_GT(m_scene->getWildLayer()->getChildrenCount(), 0u) << "the flips' sprites";
    // The won scatters play on their hidden cells under their frames.
    EXPECT_EQ(spritesStarting(m_scene->getAnimLayer(), "witch_item_scatter_anim_").size(), 3u);
    EXPECT_EQ(spritesStarting(m_scene->getAnimLayer(), "witch_scatter_select_").size(), 3u);
    EXPECT_FALSE(cellShown(1, 1));

    ASSERT_TRUE(runUntil([this] { return played(art("sound/witch_enter_free_spin.mp3")) > 0; }, 200));
    EXPECT_EQ(m_scene->getWildLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(m_scene->getExpandedWildLayer()->getChildrenCount(), 0u);
    eng::Layer* flip = m_scene->getFlipLayer();
    ASSERT_NE(flip, nullptr);
    EXPECT_NE(h.findByResource("witch_free_awarded.png", flip), nullptr);
    EXPECT_NE(h.findByResource("witch_free_num_10.png", flip), nullptr);
    std::set<float> rows;
    // The set folds the background cells into their distinct heights. Three values 168 apart
    // around 360 mean the snapshots keep to the three rows of the grid.
    for (eng::Sprite* cell : spritesOf(flip, "witch_item_bg.png")) rows.insert(cell->getPosition().y);
    EXPECT_EQ(rows, (std::set<float>{192, 360, 528}));

    // Touched, the board turns into free spins on plain symbols of the main pictures.
    eng::Node* start = h.findByResource("ui/touch_to_start.png", flip);
    ASSERT_NE(start, nullptr);
    frames(60);
    h.tap(start);
    // The columns stay empty until the touched board is turned, so the first non-empty answer is
    // the moment to look at them. Their ids must stay within 1 to 10, which keeps out the wilds 11
    // to 16 and the scatter 17.
    ASSERT_TRUE(runUntil([this] { return !m_scene->getRandomColumns().empty(); }, 300));
    for (const std::vector<int>& column : m_scene->getRandomColumns())
        for (int id : column) EXPECT_TRUE(id >= 1 && id <= 10) << id;
    ASSERT_TRUE(runUntil([this] { return m_scene->spinState().status == StatusFreeSpin; }, 300));
    // The flips and lines give the kinds pictures of their own, so the shared map must be back on
    // the one plain wild before the free spins roll.
    for (int id = 11; id <= 16; ++id) EXPECT_EQ(m_scene->getItemMap().at(id).imgName, "witch_item_wild.png");
    h.frames(600);
}

TEST_F(WitchFreeSpinTest, TheLastFreeSpinLeavesWithoutTheWildsPicturesAndTheFlipBackPlaysTheWonScatters) {
    // Opens with one free spin left and 1000 won. Nothing is tapped in this test: the scene takes
    // the queued answer by itself.
    openOn({saved(kBoard, 1, 1000)});
    const std::string marks = "[[1,0,0],[0,1,0],[0,0,1],[0,0,0],[0,0,0]]";
    // The record that won the free spins travels in the answer's history. Its three marked
    // scatters are what the board shows again after the summary.
    const std::string trigger = record(
        "[[17,2,3],[4,17,6],[7,8,17],[1,2,3],[5,6,7]]",
        R"("free_count":1,"win_free_count":10,"scatter_matrix":)" + marks + R"(,"scatter_choose":)" + marks);
    // This last record has a free count of 0 and no line. Its 11 on reel 0 and 13 on reel 2 put a
    // cell wild and an expanding wild on the board, so both wild layers are put to use before the
    // summary.
    server.queue(
        kSpinPath,
        testnet::Response::json(answerOf(
            R"({"win":0,"total_win":1000,"free_count":0,"matrix":[[11,2,3],[4,5,6],[13,8,9],[10,1,2],[3,4,5]]})",
            R"("history":[)" + trigger + "],")));
    ASSERT_TRUE(runUntil([this] { return started("flips"); }, 900));
    EXPECT_GT(m_scene->getWildLayer()->getChildrenCount(), 0u) << "the flips' sprites";
    // Without a line the last free spin leaves as its lines start, the expanded wild just placed.
    ASSERT_TRUE(runUntil([this] { return played("sound/summary.mp3") > 0; }, 600));
    EXPECT_TRUE(started("lines"));
    EXPECT_EQ(m_scene->getWildLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(m_scene->getExpandedWildLayer()->getChildrenCount(), 0u);

    // Back on the board that won the free spins, its scatters playing 18 frames of 0.1 s.
    ASSERT_TRUE(runUntil(
        [this] { return !spritesStarting(m_scene->getAnimLayer(), "witch_item_scatter_anim_").empty(); },
        600));
    const std::vector<eng::Sprite*> scatters =
        spritesStarting(m_scene->getAnimLayer(), "witch_item_scatter_anim_");
    ASSERT_EQ(scatters.size(), 3u);
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
    std::set<std::string> seen;
    // One round is 18 pictures of 6 frames, 108 frames in all. The name is read before each step,
    // so the loop sees the whole round and ends just as picture 0 comes back.
    for (int n = 0; n < 6 * 18; ++n) {
        seen.insert(scatters[0]->getResourceName());
        frames(1);
    }
    EXPECT_EQ(seen.size(), 18u);
    EXPECT_EQ(scatters[0]->getResourceName(), "witch_item_scatter_anim_0.png") << "and round again";
}

TEST_F(WitchFreeSpinTest, TicketsPlayTwentyFramesAndFlyToTheTicketButton) {
    openOn();
    // The 100 on reel 1 row 1 is the cell marked in collection_matrix. The collection block beside
    // the record carries the ticket event's own state.
    server.queue(
        kSpinPath,
        testnet::Response::json(answerOf(
            record("[[1,2,3],[4,100,6],[7,8,9],[10,1,2],[3,4,5]]",
                   R"("collection_matrix":[[0,0,0],[0,1,0],[0,0,0],[0,0,0],[0,0,0]],"collection_count":1)"),
            R"("collection":{"count":3,"max":30,"begin_time":1000,"end_time":4600,"current_time":1000,)"
            R"("ticket":5,"is_begin":false,"is_finish":false,"time_over":false,"can_use_gem":true},)")));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_TRUE(runUntil(
        [this] { return !spritesOf(m_scene->getAnimLayer(), "witch_collection_anim_0.png").empty(); }));
    eng::Sprite* ticket = spritesOf(m_scene->getAnimLayer(), "witch_collection_anim_0.png")[0];
    // Reels stand 166 apart from x 148, so reel 1 is at 314, and row 1 is the middle height, 360.
    EXPECT_EQ(ticket->getPosition(), eng::Vec2(314, 360));
    EXPECT_FALSE(cellShown(1, 1));
    std::set<std::string> seen;
    // 20 pictures of 6 frames make 120. Stopping one frame short keeps the reads on the animation,
    // before the flying picture takes its place within the next three frames.
    for (int n = 0; n < 119; ++n) {
        seen.insert(ticket->getResourceName());
        frames(1);
    }
    EXPECT_EQ(seen.size(), 20u) << "20 frames of 0.1 s";
    ASSERT_TRUE(runUntil(
        [this] { return !spritesOf(m_scene->getAnimLayer(), "witch_item_collection.png").empty(); }, 3));
    TicketEvent* event = m_scene->ticketEvent();
    // The button's position is relative to the collection layer while the ticket flies in the
    // effect layer, so it is turned into world coordinates before the two are compared.
    const eng::Vec2 button =
        event->getCollectionLayer()->convertToWorldSpace(event->getTicketButton()->getPosition());
    // Kept: it leaves the layer as it arrives.
    const eng::RefPtr<eng::Sprite> flying(spritesOf(m_scene->getAnimLayer(), "witch_item_collection.png")[0]);
    const eng::Vec2 at = event->getTicketButton()->getPosition() + eng::Vec2(-1, 0);
    eng::RefPtr<eng::Sprite> arrival;
    // The arrival sprite has no picture yet and can't be found by resource name, so it is picked
    // out by its exact place.
    for (eng::Sprite* s : h.findAll<eng::Sprite>(event->getCollectionLayer()))
        if (s->getPosition() == at) arrival = s;
    ASSERT_TRUE(arrival) << "1 px left of the button";
    EXPECT_EQ(arrival->getResourceName(), "") << "empty until the tickets arrive";
    // The flight takes one second. After 60 frames the ticket is within half a pixel of the
    // button, and the arrival animation shows its first picture on the frame after.
    frames(60);
    EXPECT_NEAR(flying->getPosition().x, button.x, 0.5f);
    EXPECT_NEAR(flying->getPosition().y, button.y, 0.5f) << "no offset";
    frames(1);
    EXPECT_EQ(arrival->getResourceName(), "witch_collection_ticket_anim_0.png");
    h.frames(600);
}

TEST_F(WitchFreeSpinTest, ThePagesAndTheirFrameStandAtWitchsPlaces) {
    openOn();
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ThemedPaytableLayer* pages = m_scene->getPaytableLayer();
    ASSERT_TRUE(pages->isShown());
    // Page and background share one centre, and the frame lies 8 lower at z-order 3. The left and
    // right buttons stand 200 to either side of the back button at x 480, all three at height 155.
    EXPECT_EQ(pages->getPageSprite()->getPosition(), eng::Vec2(480, 370));
    eng::Node* frame = h.findByResource(art("frame.png"), pages);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(480, 362));
    EXPECT_EQ(frame->getZOrder(), 3);
    EXPECT_EQ(h.findByResource(art("witch_paytable_bg.png"), pages)->getPosition(), eng::Vec2(480, 370));
    EXPECT_EQ(pages->getLeftButton()->getPosition(), eng::Vec2(280, 155));
    EXPECT_EQ(pages->getRightButton()->getPosition(), eng::Vec2(680, 155));
    EXPECT_EQ(pages->getBackButton()->getPosition(), eng::Vec2(480, 155));
}

}  // namespace
