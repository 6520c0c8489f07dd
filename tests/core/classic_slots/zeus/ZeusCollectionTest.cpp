// Zeus's ticket-collection event: the tickets of the last record play on the board it turned to
// after the wilds grew, with Zeus's frames, and arrive at the display; the intro's ticket cycles
// Zeus's frames.
#include <gtest/gtest.h>

#include <string>

#include "ZeusFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"

using namespace zeus_test;

namespace {

const char* const kRunning =
    R"("collection":{"count":3,"max":30,"begin_time":1000,"end_time":4600,"current_time":1000,"ticket":5,)"
    R"("is_begin":false,"is_finish":false,"time_over":false,"can_use_gem":true,"time_price":10,)"
    R"("extra_time":600,"total_time":3600},)";

class ZeusCollectionTest : public ZeusTest {};

TEST_F(ZeusCollectionTest, TheLastRecordsTicketsPlayOnceTheBoardTurnedAndArriveAtTheDisplay) {
    openOn();
    spinOn(answerOf({record("[[1,2,3],[9,5,6],[7,8,1],[2,3,4],[5,6,7]]",
                            R"("wild_matrix":[[0,0,0],[1,0,0],[0,0,0],[0,0,0],[0,0,0]])"),
                     record("[[100,2,3],[9,9,9],[7,8,1],[2,3,4],[5,6,7]]",
                            R"("collection_matrix":[[1,0,0]],"collection_count":1)")},
                    kRunning));
    ASSERT_GE(untilStopped(), 0);
    eng::Layer* anim = m_scene->getAnimLayer();
    h.frames(59);
    EXPECT_TRUE(spritesOf(anim, "zeus_collection_anim_0.png").empty()) << "the growth comes first";
    h.frames(1);
    EXPECT_EQ(symbolAt(0, 0), "zeus_item_collection.png");
    std::vector<eng::Sprite*> ticket = spritesOf(anim, "zeus_collection_anim_0.png");
    ASSERT_EQ(ticket.size(), 1u);
    EXPECT_EQ(ticket[0]->getPosition(), eng::Vec2(134, 534));
    EXPECT_FALSE(cellShown(0, 0));
    EXPECT_EQ(spritesOf(anim, "zeus_scatter_select_0.png").size(), 1u);
    EXPECT_EQ(played("sound/win_collection.mp3"), 1);

    // Two seconds on, the ticket flies, and an arrival plays at the ticket button moved by (-1, 4).
    h.frames(120);
    const eng::Vec2 button = m_scene->ticketEvent()->getTicketButton()->getPosition();
    eng::Sprite* arrival = nullptr;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->ticketEvent()->getCollectionLayer()))
        if (s->getPosition() == button + eng::Vec2(-1, 4)) arrival = s;
    ASSERT_NE(arrival, nullptr) << h.sceneTree();
    eng::RefPtr<eng::Sprite> kept(arrival);
    h.frames(61);
    EXPECT_EQ(kept->getResourceName(), "zeus_collection_ticket_anim_0.png");
    h.frames(17 * 6);
    EXPECT_EQ(kept->getResourceName(), "zeus_collection_ticket_anim_17.png") << "18 frames at 0.1 s";
    h.frames(8);
    EXPECT_EQ(kept->getParent(), nullptr) << "then gone";
}

TEST_F(ZeusCollectionTest, TheIntrosTicketCyclesZeussFrames) {
    // The intro's ticket cycles Zeus's 31 frames (its coins need not be painted).
    h.director().setDrawingEnabled(false);
    h.run(eng::Scene::create());
    eng::RefPtr<ClassicCollectionDialog> intro(ZeusCollectionDialog::createIntroDialog(30, 600, nullptr));
    intro->show();
    eng::Node* symbol = h.findByResource("zeus_item_collection.png", intro.get());
    ASSERT_NE(symbol, nullptr);
    eng::RefPtr<eng::Sprite> ticket(static_cast<eng::Sprite*>(symbol));
    h.frames(30 * 6 + 1);
    EXPECT_EQ(ticket->getResourceName(), "zeus_collection_anim_30.png");
    h.frames(6);
    EXPECT_EQ(ticket->getResourceName(), "zeus_collection_anim_0.png");
}

}  // namespace
