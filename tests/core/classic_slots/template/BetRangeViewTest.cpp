// The bet list on the test machine: its rows from the shared bet list, a choice that becomes the
// shared index, a cancel that keeps the bet, the total-bet button's tap and hold, the index rule,
// and the lists that have no entry or lost one while open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../slots_scene/SceneFixture.h"
#include "ui/PushButton.h"

using namespace slots_scene_test;

namespace {

// Drives the bet list through the machine with simulated touches and counted frames, then reads
// back the bet, the labels, the log and the shared index. A test edits the shared data first if it
// needs other bets, calls open(), and opens the list through the machine or the total-bet button.
// Choosing and cancelling both end in a closed list, but only choosing changes the index and the
// bet. Displayed amounts are the list entry times 40, while the spin state holds the bare entry.
class BetRangeViewTest : public SceneTest {
protected:
    BetRangeViewTest() { eng::ArtManifest::getInstance().set("bottom_bar_bg.png", eng::Size(960, 140)); }

    BetRangeView* view() { return m_machine->getBottomBar()->getBetRangeView(); }
    // The rows in list order, each with the text of its label.
    std::vector<std::pair<ZQButton*, std::string>> rows() {
        // A row's label is a sibling of its button, not a child, so the two are paired by exactly
        // equal positions; a row without a match gets an empty text. The walk ends at the first
        // missing tag, so a gap in the numbering would hide the rows after it.
        std::vector<std::pair<ZQButton*, std::string>> out;
        eng::Node* background = view()->getRowsBackground();
        if (!background) return out;
        for (int i = 0;; ++i) {
            auto* row = dynamic_cast<ZQButton*>(background->getChildByTag(BetRangeView::kRowTag + i));
            if (!row) break;
            std::string text;
            for (eng::Node* child : background->getChildren()) {
                auto* label = dynamic_cast<eng::TextLabel*>(child);
                if (label && label->getPosition() == row->getPosition()) text = label->getString();
            }
            out.emplace_back(row, text);
        }
        return out;
    }
    std::string totalBetPicture() {
        return m_machine->getBottomBar()->getTotalBetButton()->getBackgroundSprite()->getResourceName();
    }
};

TEST_F(BetRangeViewTest, RowsShowEachBetTimesTheLinesFromTheBottomUp) {
    dc()->denominations = {100, 200, 500};
    open();
    m_machine->showBetRange();
    h.frames(12);
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    const std::vector<std::string> texts = {"4,000", "8,000", "20,000"};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].second, texts[i]);
        // The last entry sits at 335 and earlier ones stack 35 below each other, so three rows
        // start at 335 - 2 * 35 = 265.
        EXPECT_EQ(shown[i].first->getPositionY(), 265 + 35.0f * i);
        EXPECT_EQ(shown[i].first->getPreferredSize(), eng::Size(230, 35));
    }
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(view()->getPosition(), eng::Vec2(480, 320));
    EXPECT_TRUE(h.log().contains("showBetRange"));

    h.tap(shown[1].first);
    EXPECT_EQ(played("sound/click.mp3"), 1);
    EXPECT_EQ(dc()->defaultBetIndex, 1);
    EXPECT_EQ(m_machine->spinState().bet, 200);
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "8,000");
    EXPECT_EQ(count("onBetSelected 200"), 1);
    // The open flag drops at once, while the view stays visible until the closing move ends on the
    // twelfth frame.
    EXPECT_FALSE(m_machine->isShowBetRange());
    h.frames(11);
    EXPECT_TRUE(view()->isVisible());
    h.frames(1);
    EXPECT_FALSE(view()->isVisible()) << "closed in 12 frames";
    EXPECT_EQ(view()->getPosition(), eng::Vec2(480, -640));
}

TEST_F(BetRangeViewTest, OnlyTheFirstTenEntriesAreOfferedAndATapOffThemKeepsTheBet) {
    // A tap off the rows lands on the window-sized area behind them.
    dc()->denominations = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    dc()->defaultBetIndex = 4;
    open();
    m_machine->showBetRange();
    h.frames(12);
    EXPECT_EQ(rows().size(), 10u);
    EXPECT_EQ(rows().back().second, "400");
    // The tenth row is at the same height as the third of three, so a longer list grows downwards.
    EXPECT_EQ(rows().back().first->getPositionY(), 335);
    h.touchDown(eng::Vec2(900, 500));
    h.touchUp(eng::Vec2(900, 500));
    EXPECT_EQ(count("onBetCanceled"), 1);
    // Index 4 is the entry 5, shown as 5 * 40 = 200.
    EXPECT_EQ(m_machine->spinState().bet, 5);
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "200");
    EXPECT_EQ(dc()->defaultBetIndex, 4);
}

TEST_F(BetRangeViewTest, TheTotalBetButtonOpensOnReleaseOrAfterAHold) {
    open();
    ZQButton* button = m_machine->getBottomBar()->getTotalBetButton();
    EXPECT_EQ(totalBetPicture(), "total_bet_button.png");
    const eng::Vec2 at = testing_support::Harness::centreOf(button);
    h.touchDown(at);
    h.frames(10);
    EXPECT_FALSE(m_machine->isShowBetRange()) << "a tap opens when the finger lifts";
    h.touchUp(at);
    EXPECT_TRUE(m_machine->isShowBetRange());
    EXPECT_EQ(played("sound/click.mp3"), 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(totalBetPicture(), "total_bet_button_close.png");
    // Twice the 60 frames of a hold, so a hold timer left running after the release would have
    // fired by now.
    h.frames(120);
    EXPECT_TRUE(m_machine->isShowBetRange()) << "the cancelled hold opens nothing more";
    m_machine->dismissBetRange();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(totalBetPicture(), "total_bet_button.png");

    // Lets the 12-frame close finish before the button is pressed again.
    h.frames(12);
    h.touchDown(at);
    h.frames(59);
    EXPECT_FALSE(m_machine->isShowBetRange());
    h.frames(1);
    EXPECT_TRUE(m_machine->isShowBetRange()) << "a hold opens while the finger is down";
    EXPECT_EQ(played("sound/click.mp3"), 1) << "the hold is silent";
    h.touchUp(at);
}

TEST_F(BetRangeViewTest, AnIndexOutsideTheListGivesTheFirstEntryAndIsNotCorrected) {
    open();
    // -1 and 5 lie just outside the five default entries and fall back to 25. The valid 3 comes
    // last because the check after the loop relies on the bet still being 250.
    for (int index : {-1, 5, 3}) {
        SCOPED_TRACE(index);
        dc()->defaultBetIndex = index;
        m_machine->setBetIndex(index);
        EXPECT_EQ(m_machine->spinState().bet, index == 3 ? 250 : 25);
        EXPECT_TRUE(h.log().contains("setBetIndex -> " + std::to_string(index)));
        EXPECT_EQ(dc()->defaultBetIndex, index);
    }
    EXPECT_EQ(view()->setBetIndex(4), 500);
    EXPECT_EQ(m_machine->spinState().bet, 250) << "the view's rule stores nothing";
}

TEST_F(BetRangeViewTest, AnEmptyListBetsNothingAndShowsNoRows) {
    dc()->denominations.clear();
    open();
    EXPECT_EQ(m_machine->spinState().bet, 0);
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "0");
    m_machine->showBetRange();
    h.frames(12);
    EXPECT_TRUE(rows().empty());
    // With no first entry to fall back on, the index rule returns 0.
    EXPECT_EQ(view()->setBetIndex(0), 0);
}

TEST_F(BetRangeViewTest, ARowThatLeftTheListSinceOpeningClosesItAsACancel) {
    open();
    m_machine->showBetRange();
    h.frames(12);
    // Taken while all five rows exist; its button outlives the shortened list, so the tap still
    // arrives with index 3, which two entries can't satisfy.
    ZQButton* fourth = rows().at(3).first;
    dc()->denominations = {25, 50};  // a spin's answer while the list stayed open
    h.tap(fourth);
    EXPECT_TRUE(h.log().contains("row 3 is no longer in the bet list"));
    EXPECT_EQ(count("onBetCanceled"), 1);
    EXPECT_EQ(count("onBetSelected 250"), 0);
    EXPECT_EQ(dc()->defaultBetIndex, 0);
    // The cancel leaves index 0 in place, and that entry is 25 in both the old and the shortened
    // list.
    EXPECT_EQ(m_machine->spinState().bet, 25);
    EXPECT_FALSE(m_machine->isShowBetRange());
}

}  // namespace
