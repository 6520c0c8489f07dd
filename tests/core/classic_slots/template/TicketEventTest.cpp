// The ticket-collection event as the machine scene's part, on Africa: nothing of it runs once the
// scene starts leaving (its delayed dialogs, the flying tickets, a purchase from a dialog still up),
// and its state goes with the double-up game and comes back with the machine.
#include "classic_slots/template/TicketEvent.h"

#include <gtest/gtest.h>

#include <string>

#include "africa/AfricaCollectionFixture.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "scene/Transition.h"
#include "util/Util.h"

using namespace africa_test;

namespace {

const char* const kHistory = "history_africa_collection";

class TicketEventTest : public AfricaCollectionTest {
protected:
    enum Stage { kOpeningDialogDue, kTicketsOnCells, kUseGemsAfterASpin };
    // Africa up to `stage`; the use-gems dialog up then, if any.
    ClassicCollectionDialog* upTo(Stage stage) {
        if (stage == kOpeningDialogDue) {
            openOnAnswer(withCollection(kHistory, [](Json::Value& c) {
                c["time_over"] = true;
                c["can_use_gem"] = true;
            }));
            h.frames(5);
            return nullptr;
        }
        openOnAnswer(testing_support::fixture(file(kHistory)));
        h.frames(30);
        spinToCollectionOn(stage == kTicketsOnCells ? "spin_africa_collection_tickets"
                                                    : "spin_africa_collection_time_over");
        // The tickets fly 2 s after the step began: that is in the middle of the leaving's cross-fade.
        h.frames(stage == kTicketsOnCells ? 100 : 30);
        return stage == kUseGemsAfterASpin ? useGemDialog() : nullptr;
    }
    // The event's sprites in the machine's scene: its display and dialogs, the tickets on their cells
    // and in flight.
    int ticketSprites() {
        return spritesFrom(m_scene->getParent(), "africa_collection_") +
               spriteCount(m_scene->getAnimLayer(), "africa_item_collection.png");
    }
};

TEST_F(TicketEventTest, OnceTheSceneLeavesNoStepOfTheEventRunsAndNoTimeIsBought) {
    struct Case {
        const char* name;
        Stage leavingAt;
    };
    const Case cases[] = {
        {"the opening's use-gems dialog is still 0.2 s away", kOpeningDialogDue},
        {"the tickets play on their cells", kTicketsOnCells},
        {"the use-gems dialog after a spin is up", kUseGemsAfterASpin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<ClassicCollectionDialog> dialog(upTo(c.leavingAt));
        ASSERT_EQ(dialog.get() != nullptr, c.leavingAt == kUseGemsAfterASpin);
        TicketEvent* tickets = m_scene->ticketEvent();
        ASSERT_NE(tickets, nullptr);
        const int ticketsBefore = ticketSprites();
        eng::Audio::getInstance()->clearCalls();
        const size_t buyTimes = server.requestsTo(kBuyTimePath).size();

        // Another screen takes over: the machine leaves through the cross-fade.
        Util::replaceScene(eng::Scene::create());
        h.frames(1);
        ASSERT_TRUE(m_scene->isLeaving());
        EXPECT_EQ(ticketSprites(), ticketsBefore) << "the event's step stands where it was";
        if (dialog) {
            // The dialog fades out with the machine; a tap on it, or its late callback, buys nothing.
            tapUseGems(dialog.get());
            tickets->onCollectionBuyTime();
        }
        h.frames(300);
        ASSERT_TRUE(h.settle(5.0));
        EXPECT_EQ(tickets->getUseGemDialog(), dialog.get()) << "no use-gems dialog opened since";
        EXPECT_EQ(server.requestsTo(kBuyTimePath).size(), buyTimes);
        EXPECT_EQ(played("sound/ticket_fly.mp3"), 0);
        EXPECT_EQ(useGemDialog(), nullptr);
        EXPECT_EQ(m_scene->chainStep(), "");
        EXPECT_EQ(h.find<AfricaSlotsScene>(), nullptr);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

TEST_F(TicketEventTest, TheEventGoesWithTheDoubleUpGameAndComesBackWithTheMachine) {
    openOnAnswer(testing_support::fixture(file(kHistory)));
    h.frames(30);
    ASSERT_TRUE(displayShown());
    m_scene->onDouble();
    h.frames(40);
    eng::RefPtr<DoubleScene> game = h.find<DoubleScene>();
    ASSERT_NE(game.get(), nullptr) << h.sceneTree();
    game->back();
    h.frames(40);
    m_scene = h.find<AfricaSlotsScene>();
    ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
    EXPECT_TRUE(displayShown());
    EXPECT_EQ(ticketText(), "5");
    EXPECT_EQ(countText(), "3/30");
    EXPECT_EQ(timeText(), "01:00:00");
    EXPECT_TRUE(spinUnlocked());
}

}  // namespace
