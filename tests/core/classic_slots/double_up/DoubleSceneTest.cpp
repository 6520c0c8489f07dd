// The double-up game frame by frame on the manual clock (frames counted from the frame a turn's
// answer was handled): the table it lays out, a right guess that plays on, the outcomes that end the
// game, the paid try after a loss, the answers it cannot use, and its way back to the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "DoubleFixture.h"
#include "Vibrations.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/StoreDialog.h"
#include "lobby/DownloadIconScene.h"
#include "services/Notifier.h"

using namespace double_test;
using testing_support::Vibrations;

namespace {

// The tests build on two helpers of the fixture: openGame() clears the recorded sounds once the
// game shows, and guess() returns when the turn's answer has been handled. Every h.frames() after
// a guess therefore counts from that answer, and sums of them give the frame numbers named in the
// messages.
class DoubleSceneTest : public DoubleTest {};

TEST_F(DoubleSceneTest, ItLaysOutTheTableOnTheLastRecordsWin) {
    openGame(1000);
    EXPECT_EQ(m_game->getTag(), DoubleScene::kTag);
    EXPECT_NE(h.runningScene()->getTag(), DoubleScene::kTag)
        << "the scene around it is left out of the re-login";
    EXPECT_EQ(m_game->getWinLabel()->getString(), "WIN 1,000 CREDITS");
    EXPECT_EQ(m_game->getDoubleLabel()->getString(), "2,000");
    EXPECT_EQ(m_game->getQuadrupleLabel()->getString(), "4,000");
    EXPECT_FALSE(m_game->getLostLabel()->isVisible());
    ASSERT_EQ(m_game->getPile().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* card = m_game->getPile()[static_cast<size_t>(i)].get();
        // Each pile card lies 5 lower and one layer further back than the one before: card 0 at y
        // 380 and z 100, card 3 at y 365 and z 97.
        EXPECT_EQ(card->getPosition(), eng::Vec2(300, 380 - 5 * static_cast<float>(i)));
        EXPECT_EQ(card->getZOrder(), 100 - i);
        EXPECT_FLOAT_EQ(card->getScale(), 0.5f);
    }
    EXPECT_EQ(m_game->getCard()->getPosition(), eng::Vec2(480, 370));
    EXPECT_EQ(m_game->getCard()->getResourceName(), "double_poker_back.png");
    EXPECT_NE(h.findByText("Gamble up to 5 times!"), nullptr);
    EXPECT_TRUE(buttonsEnabled());

    // Without records nothing is at stake.
    openGame(-1);
    EXPECT_EQ(m_game->getWinLabel()->getString(), "WIN 0 CREDITS");
    EXPECT_EQ(m_game->getDoubleLabel()->getString(), "0");
}

TEST_F(DoubleSceneTest, ARightColourTurnsTheCardCountsTheWinAndDealsTheNextCard) {
    // One won turn on its timeline: the face shows at frame 120, the win is announced at 150, and
    // the next card is ready with the buttons enabled at 294. Checks sit on both sides of each of
    // these frames, so a step that comes one frame early or late fails.
    openGame(1000);
    answerTurn(R"("win":2000,"poker":{"type":2,"number":7},"can_double":1,"can_use_gem":0,"cost":0)");
    eng::Sprite* first = m_game->getCard();
    guess(red());
    ASSERT_EQ(turns().size(), 1u);
    // The guess travels as type, here 5 for red; the cases further down expect 6 for black and 1
    // for spades.
    EXPECT_EQ(turns()[0].rawQuery, "uid=100001&token=tok1&type=5&number=0&usegem=0&gameid=7");
    EXPECT_EQ(played("sound/click.mp3"), 1);
    EXPECT_FALSE(buttonsEnabled());
    EXPECT_EQ(Vibrations::names(), std::vector<std::string>{"CardFlip"});
    EXPECT_EQ(played("sound/double/double_bet_win.mp3"), 1);

    h.frames(119);
    EXPECT_EQ(first->getResourceName(), "double_poker_back.png");
    h.frames(1);
    EXPECT_EQ(first->getResourceName(), "double_poker_hearts.png") << "frame 120";
    // The turn leaves the card mirrored, so its horizontal scale ends at -1 and keeps that sign
    // when the card shrinks to -0.7 among the discards.
    EXPECT_FLOAT_EQ(first->getScaleX(), -1);
    h.frames(29);
    EXPECT_EQ(played("sound/double/double_game_win.mp3"), 0);
    h.frames(1);
    EXPECT_EQ(played("sound/double/double_game_win.mp3"), 1) << "frame 150";
    // The two offers jump straight to the new stake, 2 x 2,000 and 4 x 2,000, while the win label
    // is still counting up to 2,000.
    EXPECT_EQ(m_game->getDoubleLabel()->getString(), "4,000");
    EXPECT_EQ(m_game->getQuadrupleLabel()->getString(), "8,000");
    EXPECT_LT(m_game->getWinLabel()->getShownValue(), 2000) << "it counts";
    h.frames(125);
    EXPECT_EQ(m_game->getWinLabel()->getString(), "WIN 2,000 CREDITS");

    // 150 frames to the win sound, 125 of counting and these 18 make 293, the last frame on which
    // the old card is still in play.
    h.frames(143 - 125);
    EXPECT_EQ(m_game->getCard(), first) << "frame 293";
    EXPECT_FALSE(buttonsEnabled());
    h.frames(1);
    EXPECT_NE(m_game->getCard(), first) << "frame 294: a new card";
    EXPECT_EQ(m_game->getCard()->getResourceName(), "double_poker_back.png");
    EXPECT_EQ(m_game->getCard()->getPosition(), eng::Vec2(480, 370));
    ASSERT_EQ(m_game->getDiscards().size(), 1u);
    EXPECT_EQ(first->getPosition(), eng::Vec2(680, 370));
    EXPECT_FLOAT_EQ(first->getScaleX(), -0.7f);
    EXPECT_FALSE(m_game->getPile()[0]->isVisible()) << "the first pile card came forward";
    EXPECT_EQ(m_game->getPileIndex(), 1);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(m_game->getWin(), 2000);

    // The next turn's discard pushes the first one right.
    answerTurn(R"("win":4000,"poker":{"type":3},"can_double":1)");
    // This answer leaves out can_use_gem and cost, which a won turn can do without. The new
    // discard moves the older one 40 to the right, from x 680 to 720.
    guess(black());
    h.frames(300);
    ASSERT_EQ(m_game->getDiscards().size(), 2u);
    EXPECT_EQ(first->getPosition(), eng::Vec2(720, 370));
    EXPECT_EQ(m_game->getDiscards()[1]->getResourceName(), "double_poker_clubs.png");
}

// One turn that ends the game: the button tapped, the answer to it, the type the request must
// carry, and the win the machine must show afterwards.
struct Ending {
    const char* name;
    int button;  // in getButtons()
    const char* result;
    const char* type;
    bool won;
    std::int64_t back;
};

TEST_F(DoubleSceneTest, AnAnswerThatEndsTheGameGoesBackTwoSecondsAfterTheTurn) {
    // Two different things end a game here: can_double 0 after a win, and a win of 0 without a
    // paid try. The loss row sends can_double 1 to show that it does not keep a lost game going.
    const Ending cases[] = {
        {"right suit, no more turns", 2, R"("win":4000,"poker":{"type":1},"can_double":0)", "type=1", true,
         4000},
        {"a loss without a paid try", 0, R"("win":0,"poker":{"type":2},"can_double":1,"can_use_gem":0)",
         "type=6", false, 0},
        {"a win past 32 bits", 1, R"("win":3000000000,"poker":{"type":4},"can_double":0)", "type=5", true,
         3000000000},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.name);
        openGame(1000);
        answerTurn(c.result);
        // The server keeps its requests across the cases, so the turn is counted against the
        // number already there.
        const size_t before = turns().size();
        guess(m_game->getButtons()[static_cast<size_t>(c.button)]);
        ASSERT_EQ(turns().size(), before + 1);
        EXPECT_NE(turns().back().rawQuery.find(std::string(c.type) + "&number=0&usegem=0"),
                  std::string::npos);
        h.frames(150);
        EXPECT_EQ(m_game->getWinLabel()->isVisible(), c.won);
        EXPECT_EQ(m_game->getLostLabel()->isVisible(), !c.won);
        EXPECT_EQ(played(c.won ? "sound/double/double_game_win.mp3" : "sound/double/double_game_lost.mp3"),
                  1);
        // The outcome shows at frame 150, and 120 more frames, two seconds, pass before the
        // machine's scene is asked for: 150 + 120 = 270.
        EXPECT_EQ(untilLeft(), 120) << "frame 270";
        AfricaSlotsScene* machine = machineBack();
        ASSERT_NE(machine, nullptr) << h.sceneTree();
        EXPECT_EQ(machine->getBottomBar()->getWinLabel()->getShownValue(), c.back);
        // The last record's matrix begins with 1 while the record before it is empty, so this
        // symbol shows which of the two the machine was rebuilt from.
        EXPECT_EQ(symbolAt(0, 0), "africa_item_1.png") << "on the last record's board";
    }
}

// An unknown suit, type 7, must not stop the turn: the card still flips, seen by its negative
// scale, but keeps the picture of its back.
TEST_F(DoubleSceneTest, ASuitTheScreenDoesNotKnowKeepsTheBackAndTakeWinReturnsTheWin) {
    openGame(1000);
    answerTurn(R"("win":2000,"poker":{"type":7},"can_double":1)");
    eng::Sprite* card = m_game->getCard();
    guess(hearts());
    h.frames(160);
    EXPECT_LT(card->getScaleX(), 0) << "turned";
    EXPECT_EQ(card->getResourceName(), "double_poker_back.png");

    openGame(1000);
    const size_t asked = turns().size();
    tap(takeWin(), 2);
    EXPECT_EQ(played("sound/click.mp3"), 1);
    // Taking the win is settled on the client; no turn is sent to the server.
    EXPECT_EQ(turns().size(), asked);
    ASSERT_GE(untilLeft(), 0);
    AfricaSlotsScene* machine = machineBack();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getBottomBar()->getWinLabel()->getString(), "$ 1,000");

    // A record's win past 32 bits is staked and taken back whole.
    openGame(2147483649LL);
    EXPECT_EQ(m_game->getWin(), 2147483649LL);
    tap(takeWin(), 2);
    ASSERT_GE(untilLeft(), 0);
    machine = machineBack();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getBottomBar()->getWinLabel()->getString(), "$ 2,147,483,649");
}

// The paid try runs in this order: the loss, the offer at frame 210, a new card moving into place,
// and only then the request with usegem=1. The turn's animation then plays as after any other
// guess.
TEST_F(DoubleSceneTest, ALossWithAPaidTryOffersItAndATryAgainReplaysTheTurnOnAFifthPileCard) {
    dc()->setGem(50);
    openGame(1000);
    answerTurn(R"("win":0,"poker":{"type":3},"can_double":0,"can_use_gem":1,"cost":10,"gems":50)");
    guess(hearts());
    h.frames(209);
    EXPECT_EQ(h.find<ContinueDoubleDialog>(), nullptr);
    h.frames(1);
    ContinueDoubleDialog* dialog = h.find<ContinueDoubleDialog>();
    ASSERT_NE(dialog, nullptr) << "frame 210";
    EXPECT_NE(h.findByText("Use 10 blue gems to start this round again !", dialog), nullptr);
    EXPECT_EQ(dialog->getGemLabel()->getString(), "50");
    h.frames(30);

    // The answer is queued before the tap because the request goes out by itself once the card is
    // in place; with nothing queued the fixture's default, an error, would be served.
    answerTurn(R"("win":2000,"poker":{"type":2},"can_double":1,"gems":40)");
    tap(dialog->getTryAgainButton(), 2);
    EXPECT_TRUE(dialog->isDismissing());
    ASSERT_EQ(m_game->getPile().size(), 5u);
    // The added card continues the pile's steps as index 4: y 380 - 4 x 5 = 360 and z 100 - 4 =
    // 96.
    EXPECT_EQ(m_game->getPile()[4]->getPosition(), eng::Vec2(300, 360));
    EXPECT_EQ(m_game->getPile()[4]->getZOrder(), 96);
    EXPECT_EQ(turns().size(), 1u) << "not before the new card is in place";
    EXPECT_FALSE(buttonsEnabled());
    // The lost card needs 144 frames to make way for the next one, the same span as from frame 150
    // to 294 after a won turn.
    h.frames(144);
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_EQ(turns().size(), 2u);
    // The replay sends type 0 in place of the first guess; usegem=1 marks it as the paid try.
    EXPECT_EQ(turns()[1].rawQuery, "uid=100001&token=tok1&type=0&number=0&usegem=1&gameid=7");
    EXPECT_EQ(m_game->getDiscards().size(), 1u);
    EXPECT_EQ(m_game->getPileIndex(), 1);
    h.frames(150);
    EXPECT_EQ(m_game->getCard()->getResourceName(), "double_poker_hearts.png");
    EXPECT_EQ(dc()->getGem(), 40);
    h.frames(144);
    EXPECT_TRUE(buttonsEnabled()) << "the replayed turn won and plays on";
}

// With 5 gems against a cost of 10 the try is stopped on the client: the store opens over the
// offer, the offer stays open and no second turn is sent.
TEST_F(DoubleSceneTest, WithoutEnoughGemsTheTryOpensTheGemStoreAndNextGoesBack) {
    dc()->setGem(5);
    openGame(1000);
    answerTurn(R"("win":0,"poker":{"type":3},"can_use_gem":1,"cost":10)");
    guess(hearts());
    h.frames(210);
    ContinueDoubleDialog* dialog = h.find<ContinueDoubleDialog>();
    ASSERT_NE(dialog, nullptr);
    h.frames(30);
    eng::Audio::getInstance()->clearCalls();
    tap(dialog->getTryAgainButton(), 2);
    EXPECT_EQ(played("sound/you_need_more_gems.mp3"), 1);
    StoreDialog* store = h.find<StoreDialog>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getKind(), StoreDialogTypeGems);
    EXPECT_FALSE(dialog->isDismissing());
    EXPECT_EQ(turns().size(), 1u);
    store->dismiss();
    h.frames(30);

    // The buy button opens the gem store too; a purchase shows its gems.
    eng::Audio::getInstance()->clearCalls();
    tap(dialog->getBuyButton(), 2);
    EXPECT_EQ(played("sound/click.mp3"), 1);
    StoreDialog* again = h.find<StoreDialog>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getKind(), StoreDialogTypeGems);
    again->dismiss();
    h.frames(30);
    // The gems are set before the notification goes out, since the label is read right after it
    // with no frame in between.
    dc()->setGem(1200);
    eng::Notifier::getInstance()->postNotification("PAYMENT");
    EXPECT_EQ(dialog->getGemLabel()->getString(), "1,200");

    tap(dialog->getNextButton(), 2);
    EXPECT_TRUE(dialog->isDismissing());
    // Once Next has closed the offer, Try Again must be dead too, or a tap during the closing
    // could still start a paid turn.
    EXPECT_FALSE(dialog->getTryAgainButton()->isEnabled());
    AfricaSlotsScene* machine = machineBack();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getBottomBar()->getWinLabel()->getString(), "$ 0");
}

TEST_F(DoubleSceneTest, AnAnswerItCannotUseShowsTheConnectionErrorWhoseOkReturnsTheWinBeforeTheTurn) {
    GameInfo closed = africa;
    // No server is expected on port 1 of the loopback address, so the connection itself fails
    // instead of bringing an unusable answer.
    closed.gameUrl = "https://127.0.0.1:1/games/africa";
    struct Case {
        const char* name;
        testnet::Response answer;
        const GameInfo& machine;
    };
    // Two of the bodies carry a win of 8000, so a machine showing 1,000 proves that nothing was
    // taken from them. The refused connection stands last because its queued answer is never
    // fetched and would be left for a case after it.
    const Case cases[] = {
        {"not JSON", testnet::Response::text("<html>busy</html>"), africa},
        {"error", testnet::Response::json(R"({"status":"error","result":{"win":8000}})"), africa},
        {"maintenance", testnet::Response::json(R"({"status":"maintance"})"), africa},
        {"a refused connection", testnet::Response::json(turn(R"("win":8000)")), closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openGame(1000, c.machine);
        server.queue(kDoublePath, c.answer);
        guess(red());
        ConnectionErrorDialog* error = h.find<ConnectionErrorDialog>();
        ASSERT_NE(error, nullptr);
        h.frames(30);
        tap(h.findByResource("ui/dialog/error/ok_btn.png", error), 2);
        AfricaSlotsScene* machine = machineBack();
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->getBottomBar()->getWinLabel()->getString(), "$ 1,000");
    }
}

TEST_F(DoubleSceneTest, TurnsPastThePileBringAFreshCard) {
    openGame(1000);
    server.setDefault(kDoublePath,
                      testnet::Response::json(turn(R"("win":2000,"poker":{"type":2},"can_double":1)")));
    // The pile holds four cards, so the index stops at 4 while turns 5 and 6 still get a visible
    // card in the same place. Six turns also exceed the five named on the screen: the game goes on
    // as long as the answers say can_double 1.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        guess(red());
        h.frames(300);
        ASSERT_TRUE(buttonsEnabled());
        EXPECT_EQ(m_game->getCard()->getPosition(), eng::Vec2(480, 370));
        EXPECT_TRUE(m_game->getCard()->isVisible());
        EXPECT_EQ(m_game->getPileIndex(), std::min(n, 4));
    }
    EXPECT_EQ(m_game->getDiscards().size(), 6u);
}

// When the game's id leads to no machine scene, taking the win logs one line and opens the machine
// list, so the player is not left in a finished game.
TEST_F(DoubleSceneTest, AMachineWithoutAWayBackLeavesForTheMachineList) {
    for (int id : {21, 99}) {
        SCOPED_TRACE(id);
        GameInfo other = africa;
        other.gameId = id;
        openGame(1000, other);
        // Cleared for each id so that the count covers this tap alone.
        h.log().clear();
        tap(takeWin(), 2);
        EXPECT_EQ(h.log().count("machine " + std::to_string(id) + " has no way back"), 1u);
        h.frames(30);
        EXPECT_NE(h.find<DownloadIconScene>(), nullptr) << h.sceneTree();
    }
}

TEST_F(DoubleSceneTest, ALongPauseDoesNotLogInAgainDuringTheGame) {
    AppDelegate app;
    openGame(1000);
    eng::Scene* game = h.runningScene();
    app.applicationDidEnterBackground();
    h.jumpWall(60001);
    app.applicationWillEnterForeground();
    h.advance(2.0);
    // Comparing the scene itself, after two more seconds in the foreground, would also catch a
    // login that ended in a newly built game.
    EXPECT_EQ(h.runningScene(), game);
    AppDelegate::shutdown();
}

}  // namespace
