// Elven's ticket-collection event: its tickets play on their cells and arrive at the
// display with 19 frames beside the ticket button; the intro's ticket cycles Elven's 21 frames.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ElvenFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/elven/ElvenSlotsScene.h"

using namespace elven_test;

namespace {

class ElvenCollectionTest : public ElvenTest {
protected:
    // Frames of `prefix` + "%d.png" shown under `layer` now.
    void collect(eng::Node* layer, const std::string& prefix, std::set<std::string>& seen) {
        for (eng::Sprite* s : h.findAll<eng::Sprite>(layer))
            if (s->getResourceName().rfind(prefix, 0) == 0) seen.insert(s->getResourceName());
    }
};

TEST_F(ElvenCollectionTest, TicketsPlayOnTheirCellsAndArriveWithNineteenFramesBesideTheTicketButton) {
    SlotsSceneData data;
    data.haveCollectionInfo = true;
    data.collectionInfo.max = 30;
    data.collectionInfo.count = 1;
    data.collectionInfo.currentTime = 1000;
    data.collectionInfo.endTime = 4600;
    // The event comes with the saved state.
    h.run(ElvenSlotsScene::scene(data, elven));
    h.frames(1);
    m_scene = h.find<ElvenSlotsScene>();
    ASSERT_NE(m_scene.get(), nullptr);
    ASSERT_TRUE(m_scene->ticketEvent()->getCollectionLayer()->isVisible());

    spinOn(
        R"({"status":"ok","result":{"account":{"credits":999000},"collection":{"count":2,"max":30,)"
        R"("current_time":1000,"end_time":4600,"ticket":5,"is_begin":false,"is_finish":false,"time_over":false},)"
        R"("data":[{"win":0,"total_win":0,"matrix":[[1,2,3],[100,5,6],[7,8,9],[1,2,3],[4,5,6]],)"
        R"("collection_matrix":[[0,0,0],[1,0,0],[0,0,0],[0,0,0],[0,0,0]],"collection_count":1}]}})");
    ASSERT_GE(untilLanded(), 0);
    std::set<std::string> cell, arrival;
    // Where the arriving ticket's sprite stands when it first shows: it removes itself once played.
    bool arriving = false;
    eng::Vec2 arrivingAt;
    for (int n = 0; n < 320; ++n) {
        collect(m_scene->getAnimLayer(), "elven_collection_anim_", cell);
        collect(m_scene->ticketEvent()->getCollectionLayer(), "elven_collection_ticket_anim_", arrival);
        if (!arriving) {
            for (eng::Node* child : m_scene->ticketEvent()->getCollectionLayer()->getChildren()) {
                auto* s = dynamic_cast<eng::Sprite*>(child);
                if (s && s->getResourceName().empty()) {
                    arriving = true;
                    arrivingAt = s->getPosition();
                }
            }
        }
        h.frames(1);
    }
    // Two seconds of frames 0.1 s long, then the tickets fly.
    EXPECT_EQ(cell.size(), 20u);
    EXPECT_EQ(cell.count("elven_collection_anim_19.png"), 1u);
    EXPECT_EQ(arrival.size(), 19u);
    EXPECT_EQ(arrival.count("elven_collection_ticket_anim_18.png"), 1u);
    ASSERT_TRUE(arriving) << h.sceneTree();
    EXPECT_EQ(arrivingAt, m_scene->ticketEvent()->getTicketButton()->getPosition() + eng::Vec2(-2, 7));
}

TEST_F(ElvenCollectionTest, TheIntrosTicketCyclesElvensFrames) {
    h.director().setDrawingEnabled(false);  // the intro's 300 turning coins, painted in software
    h.run(eng::Scene::create());
    eng::RefPtr<ClassicCollectionDialog> intro(ElvenCollectionDialog::createIntroDialog(30, 600, nullptr));
    ASSERT_NE(intro.get(), nullptr);
    intro->show();
    std::set<std::string> ticket;
    for (int n = 0; n < 150; ++n) {
        for (eng::Sprite* s : h.findAll<eng::Sprite>(intro.get()))
            if (s->getResourceName().rfind("elven_collection_anim_", 0) == 0)
                ticket.insert(s->getResourceName());
        h.frames(1);
    }
    EXPECT_EQ(ticket.size(), 21u) << "21 frames of 0.1 s";
}

}  // namespace
