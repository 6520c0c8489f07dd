// The quick-match result dialog: who gets one, the text of each place, the prize of the first
// three with the account asked again, and how it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MachineFixture.h"
#include "base/Ref.h"
#include "match/QuickMatchCenter.h"
#include "match/TournamentDialog.h"
#include "scene/Scene.h"
#include "services/Notifier.h"

namespace {

// The path the dialog's account request goes to. The tests serve the answers here and count the
// requests. Its player id, 100001, is also the uid that standing gives the player's rows.
constexpr const char* kUserInfoPath = "/user/getUserInfo/playerId/100001/token/tok1";

class TournamentDialogTest : public testing_support::MachineFixture {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        h.director().setDrawingEnabled(false);  // nothing here looks at pixels
    }
    // Sets the data a dialog is created from, so it has to run before create. The win and the rank
    // go into playerRange. With topRow a copy goes into topRanks with the bonus of 500, which is
    // the prize shown. That copy's rank is 0 while the texts expected below follow the rank passed
    // in, so a place read from the top row would fail the tests. topRanks is emptied first, since
    // the center is one shared instance and would keep the row of an earlier call.
    static void standing(long long win, int rank, bool topRow = true) {
        QuickMatchCenter* center = QuickMatchCenter::getInstance(tbx_match);
        QuickMatchInfo mine;
        mine.isExist = true;
        mine.uid = "100001";
        mine.win = win;
        mine.rank = rank;
        center->playerRange = {mine};
        center->topRanks.clear();
        if (topRow) {
            mine.rank = 0;
            mine.bonus = 500;
            center->topRanks = {mine};
        }
    }
    eng::RefPtr<eng::Scene> m_scene;
};

TEST_F(TournamentDialogTest, OnlyAPlayerWhoWonSomethingGetsOneWithTheTextOfThePlace) {
    // This check comes before the first call of standing, because afterwards the shared center
    // holds a row.
    EXPECT_EQ(TournamentDialog::create(tbx_match), nullptr) << "no row at all";
    standing(0, 4);
    EXPECT_EQ(TournamentDialog::create(tbx_match), nullptr) << "nothing won";

    struct Case {
        int rank;
        const char* text;
    };
    // The suffix follows the last digit (21st, 22nd, 23rd, 101st), except that 11, 12, 13 and 111
    // take "th". A negative rank takes "th" whatever its last digit.
    const std::vector<Case> cases = {
        {4, "You complete the tournament in 4th."},      {11, "You complete the tournament in 11th."},
        {12, "You complete the tournament in 12th."},    {13, "You complete the tournament in 13th."},
        {111, "You complete the tournament in 111th."},  {21, "You complete the tournament in 21st."},
        {22, "You complete the tournament in 22nd."},    {23, "You complete the tournament in 23rd."},
        {101, "You complete the tournament in 101st."},  {-1, "You complete the tournament in -1th."},
        {-22, "You complete the tournament in -22th."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        standing(10, c.rank);
        TournamentDialog* dialog = TournamentDialog::create(tbx_match);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getText(), nullptr);
        EXPECT_EQ(dialog->getText()->getString(), c.text);
        // The top row with its bonus is there in these cases too, so it is the place beyond the
        // third that leaves the prize out.
        EXPECT_EQ(dialog->getPrize(), nullptr);
        EXPECT_EQ(dialog->getUserInfoRequest(), nullptr);
        EXPECT_EQ(dialog->getAvatar()->getPosition(), eng::Vec2(480, 344));
    }
    // Rank 0 is no place, but the 10 won still earn a dialog. It has no text, and the player must
    // still be able to close it.
    standing(10, 0);
    TournamentDialog* placeless = TournamentDialog::create(tbx_match);
    ASSERT_NE(placeless, nullptr);
    EXPECT_EQ(placeless->getText(), nullptr);
    EXPECT_NE(placeless->getCloseButton(), nullptr);
}

TEST_F(TournamentDialogTest, ThePrizePlacesShowThePrizeAndAnnounceTheNewBalance) {
    server.serve(kUserInfoPath,
                 testnet::Response::json(R"({"status":"ok","credits":1500000,"playerId":100001,"name":"Me"})"));
    std::vector<std::string> posts;
    eng::RefPtr<eng::Node> observer(eng::Node::create());
    for (const char* name : {"updateAccount", "creditChange"}) {
        // The name is captured by value because it changes with each round. posts is captured by
        // reference, so the observers have to be removed before the test returns.
        eng::Notifier::getInstance()->addObserver(
            observer.get(), name, [&posts, name](eng::Ref*) { posts.emplace_back(name); }, name);
    }
    const char* texts[] = {"Congratulation!\nYou win the championship in the tournament",
                           "Congratulation!\nYou won the runner-up in the tournament",
                           "Congratulation!\nYou won the second runner in the tournament"};
    for (int rank = 1; rank <= 3; ++rank) {
        SCOPED_TRACE(rank);
        posts.clear();
        // The third place gets no top row: its text and layout stay those of a prize place, but
        // there is no bonus to show.
        standing(900, rank, rank != 3);
        h.log().clear();
        TournamentDialog* dialog = TournamentDialog::create(tbx_match);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getText()->getString(), texts[rank - 1]);
        // The avatar moves left from x 480 to 340 to make room for the prize at 620, the two lying
        // 140 to either side of 480. It moves even when the prize is missing.
        EXPECT_EQ(dialog->getAvatar()->getPosition(), eng::Vec2(340, 344));
        if (rank != 3) {
            ASSERT_NE(dialog->getPrize(), nullptr);
            EXPECT_EQ(dialog->getPrize()->getString(), "$500");
            EXPECT_EQ(dialog->getPrizeCaption()->getString(), "PRIZE");
            EXPECT_EQ(dialog->getPrize()->getPosition(), eng::Vec2(620, 323));
        } else {
            EXPECT_EQ(dialog->getPrize(), nullptr);
            EXPECT_TRUE(h.log().contains("No top Info!"));
        }
        dialog->show();
        ASSERT_TRUE(h.settle(10.0));
        // The server's count runs on over the rounds, so one request per shown dialog gives 1, 2
        // and 3. The third place asks as well, although it shows no prize.
        EXPECT_EQ(server.requestsTo(kUserInfoPath).size(), static_cast<size_t>(rank));
        EXPECT_EQ(posts, (std::vector<std::string>{"updateAccount", "creditChange"}));
        // The balance is the answer's own figure, and the bonus of 500 is not added to it.
        EXPECT_EQ(dc()->getCoin(), 1500000);
        dialog->removeFromParent();
    }

    // A refused account only logs.
    posts.clear();
    server.serve(kUserInfoPath, testnet::Response::json(R"({"status":"error"})"));
    standing(900, 1);
    TournamentDialog* refused = TournamentDialog::create(tbx_match);
    refused->show();
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_TRUE(h.log().contains("m_getUserInfoAPI not successful"));
    EXPECT_TRUE(posts.empty());
    eng::Notifier::getInstance()->removeAllObservers(observer.get());
}

TEST_F(TournamentDialogTest, ItClosesThirtySecondsAfterItsEntranceOrWithCloseCancellingTheAccount) {
    standing(900, 5);
    TournamentDialog* dialog = TournamentDialog::create(tbx_match);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    int entrance = 0;
    // At 60 frames a second, 30 s are 1800 frames, and what exceeds them is the entrance. The
    // bound of 4000 ends the loop if the dialog never closes.
    while (!dialog->isDismissing() && entrance < 4000) {
        h.frames(1);
        ++entrance;
    }
    EXPECT_GT(entrance, 1800);
    EXPECT_LT(entrance, 1800 + 60) << "30 s after an entrance of under a second";

    standing(900, 1);
    server.serve(kUserInfoPath, testnet::Response::json(R"({"status":"ok","credits":5})"));
    eng::RefPtr<TournamentDialog> early(TournamentDialog::create(tbx_match));  // read once it has gone
    early->show();
    // The request exists as soon as show returns, before a frame has run.
    ASSERT_NE(early->getUserInfoRequest(), nullptr);
    h.frames(30);
    h.tap(early->getCloseButton());
    bool clicked = false;
    for (const auto& call : h.audioCalls()) clicked = clicked || call.file == "sound/click.mp3";
    EXPECT_TRUE(clicked);
    h.frames(60);
    EXPECT_EQ(h.find<TournamentDialog>(), nullptr);
    EXPECT_EQ(early->getUserInfoRequest(), nullptr) << "cancelled as it left";
}

}  // namespace
