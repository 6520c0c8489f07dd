// Knight's ticket-collection event with its record's values: the intro's ticket, and the tickets of
// a spin playing on their cells and arriving at the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KnightFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/knight/KnightSlotsScene.h"

using namespace knight_test;

namespace {

class KnightCollectionTest : public KnightTest {};

// Finds the ticket in the open dialog and counts the different pictures it goes through in one
// cycle.
TEST_F(KnightCollectionTest, TheIntrosTicketCyclesKnightsFrames) {
    h.director().setDrawingEnabled(false);
    h.run(eng::Scene::create());
    eng::RefPtr<KnightCollectionDialog> intro(KnightCollectionDialog::createIntroDialog(9, 60, nullptr));
    ASSERT_NE(intro.get(), nullptr);
    intro->show();
    h.frames(1);
    // Looked up by the start of its resource name, because the rest of the name changes with the
    // picture shown.
    auto* ticket = dynamic_cast<eng::Sprite*>(h.findNode(
        [](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && s->getResourceName().rfind("knight_collection_anim_", 0) == 0;
        },
        intro.get()));
    ASSERT_NE(ticket, nullptr) << h.sceneTree();
    // At 60 frames a second a picture lasts 6 frames and the 22nd begins at frame 126, so 129
    // frames reach it without needing a second cycle.
    EXPECT_EQ(framesShown({ticket}, 129)[0].frames.size(), 22u) << "22 frames of 0.1 s";
    intro->cleanup();
}

// Follows the ticket in two stages: on the cell the collection matrix marks, reel 1 row 0, and
// then in the event's own layer.
TEST_F(KnightCollectionTest, ATicketPlaysOnItsCellThenArrivesBesideTheTicketButton) {
    openPlain();
    spinOn(
        oneRecord("[[1,2,3],[100,5,6],[7,8,1],[2,3,4],[5,6,7]]",
                  R"("collection_matrix":[[0,0,0],[1,0,0],[0,0,0],[0,0,0],[0,0,0]],"collection_count":1)",
                  R"("collection":{"count":3,"max":30,"begin_time":1000,"end_time":4600,"current_time":1000,)"
                  R"("ticket":5,"is_begin":false,"is_finish":false,"time_over":false,"can_use_gem":true},)"));
    ASSERT_GE(untilLanded(), 0);
    const auto onCell = spritesOf(m_scene->getAnimLayer(), "knight_collection_anim_0.png");
    ASSERT_EQ(onCell.size(), 1u);
    EXPECT_EQ(onCell[0]->getPosition(), m_scene->getColumns()[1]->getItemPosition(0));
    // 119 frames are just under 2 s, and at 6 frames a picture they reach the 20th of the 22.
    EXPECT_EQ(framesShown({onCell[0]}, 119)[0].frames.size(), 20u) << "22 frames of 0.1 s, 2 s of them";

    // The arrival waits a second beside the ticket button, then runs its 19 frames once.
    h.frames(2);
    const eng::Vec2 at = m_scene->ticketEvent()->getTicketButton()->getPosition() + eng::Vec2(1, 4);
    eng::Sprite* arrival = nullptr;
    // While it waits the arrival has no picture, so it is recognised by its place and its empty
    // resource name.
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->ticketEvent()->getCollectionLayer()))
        if (s->getPosition() == at && s->getResourceName().empty()) arrival = s;
    ASSERT_NE(arrival, nullptr) << h.sceneTree();
    // 60 frames of waiting and 19 pictures of 6 frames each, 114 in all.
    const std::vector<Shown> shown = framesShown({arrival}, 60 + 114);
    // A set counts each picture once, and the prefix test leaves out whatever was shown during the
    // wait.
    std::set<std::string> played;
    for (const std::string& f : shown[0].frames)
        if (f.rfind("knight_collection_ticket_anim_", 0) == 0) played.insert(f);
    EXPECT_EQ(played.size(), 19u);
}

}  // namespace
