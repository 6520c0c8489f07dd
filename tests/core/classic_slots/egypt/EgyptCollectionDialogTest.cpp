// Egypt's ticket-collection event where its record departs from the template: the tickets'
// arrival at the display, three pixels right of and one below the ticket button, in 19 pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EgyptFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "widgets/ZQButton.h"

using namespace egypt_test;

namespace {

using EgyptCollectionDialogTest = EgyptTest;

TEST_F(EgyptCollectionDialogTest, TicketsArriveInEgyptsPlace) {
    openEmpty();
    answer("spin_egypt_collection_tickets");
    spinAnswered();
    eng::Layer* display = m_scene->ticketEvent()->getCollectionLayer();
    const eng::Vec2 at = m_scene->ticketEvent()->getTicketButton()->getPosition() + eng::Vec2(3, -1);
    std::set<std::string> pictures;
    int shown = 0;
    for (int n = 0; n < 1200 && (shown == 0 || !pictures.empty()); ++n) {
        bool here = false;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(display)) {
            if (s->getResourceName().rfind("egypt_collection_ticket_anim_", 0) != 0) continue;
            EXPECT_EQ(s->getPosition(), at);
            pictures.insert(s->getResourceName());
            here = true;
        }
        if (here) ++shown;
        if (shown > 0 && !here) break;
        h.frames(1);
    }
    EXPECT_EQ(pictures.size(), 19u);
    EXPECT_NEAR(shown, 19 * 6, 1) << "0.1 s a picture";
}

}  // namespace
