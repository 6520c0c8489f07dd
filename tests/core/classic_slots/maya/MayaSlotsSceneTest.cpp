// What Maya sets on the cascade scene: its four badge pairs, the first lit from the spin on and each
// step lighting the next, the fire from the second step, its scatters' free spins announced after a
// pause with the badges counting to their free-spin values and back, its opening in free spins, its
// pay table and its dialogs' colours and places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MayaFixture.h"
#include "art/Sprite.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "text/TextLabel.h"
#include "util/ServerJson.h"
#include "widgets/ZQButton.h"

using namespace maya_test;

namespace {

// Five columns of three rows, 11 being the scatter: it sits at column 0 row 0, column 1 row 1 and
// column 2 row 2. The marks below have the same shape with a 1 at those cells, so a change to one
// string needs the same change in the other.
const char* const kScatterBoard = "[[11,4,5],[6,11,8],[1,2,11],[4,5,6],[7,8,1]]";
const char* const kScatterMarks = "[[1,0,0],[0,1,0],[0,0,1],[0,0,0],[0,0,0]]";

class MayaSlotsSceneTest : public MayaTest {
protected:
    // The pair whose lit picture shows; -1 when none or more than one does.
    int litPair() const {
        int lit = -1;
        for (size_t i = 0; i < m_scene->getLitBadges().size(); ++i) {
            const bool shown = m_scene->getLitBadges()[i]->isVisible();
            // A pair is two pictures of one badge, and exactly one of them must show. This is
            // checked on each call, so reading the lit pair also tests the unlit pictures.
            EXPECT_EQ(shown, !m_scene->getUnlitBadges()[i]->isVisible()) << "pair " << i;
            if (shown) lit = lit < 0 ? static_cast<int>(i) : -2;
        }
        return lit < 0 ? -1 : lit;
    }
    // Reads the picture names of the lit badges whether or not they are visible, so the values of
    // all the pairs can be compared while one pair is lit.
    std::vector<std::string> values() const {
        std::vector<std::string> out;
        for (eng::Sprite* badge : m_scene->getLitBadges()) out.push_back(badge->getResourceName());
        return out;
    }
    // Runs frames until the scene's "chain" list starts the named step, and hands back what the
    // wait returned; callers take a negative result as the step not coming within the limit. Frame
    // counts in the tests start from this return.
    int untilStep(const std::string& step, int limit = 4000) {
        bool started = false;
        m_scene->watchSteps([&](const std::string& list, const std::string& name) {
            if (list == "chain" && name == step) started = true;
        });
        const int n = until([&] { return started; }, limit);
        // The watcher holds references to this method's locals, so it has to be taken off the
        // scene before they go out of scope.
        m_scene->watchSteps(nullptr);
        return n;
    }
    // A history record with just the fixture's plain board and a count of free spins left. A count
    // above zero makes the scene open in its free-spin state.
    static SpinData saved(int freeCount) {
        SpinData record;
        Json::Value grid;
        EXPECT_TRUE(ServerJson::parse(kBoard, grid));
        record.matrix = SpinRecordReader::readGrid(grid);
        record.freeCount = freeCount;
        return record;
    }
};

TEST_F(MayaSlotsSceneTest, EachStepLightsTheNextPairAndTheFireLoopsFromTheSecond) {
    struct Case {
        const char* name;
        int records;
        std::vector<int> pairs;  // lit as each step ends
        bool fire;
    };
    // The first record is the spin's own board and each further one is a step, so n records give n
    // - 1 entries. Six records give five steps: 1, 2, 3, then 3 twice more, because the fourth
    // pair is the last and stays lit.
    const Case cases[] = {
        {"two records", 2, {1}, false},
        {"three records", 3, {1, 2}, true},
        {"six records", 6, {1, 2, 3, 3, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        EXPECT_EQ(litPair(), 0) << "the first pair lit from the start";
        const std::vector<std::string> normal = {"maya_badge_1.png", "maya_badge_2.png", "maya_badge_3.png",
                                                 "maya_badge_5.png"};
        EXPECT_EQ(values(), normal);
        spinOn(cascadeOf(c.records));
        std::vector<int> lit;
        int firedAt = -1;
        int step = 0;
        ASSERT_GE(until(
                      [&] {
                          // Comparing with the last count seen takes one reading per step, not one
                          // per frame. The step is updated before the sound is looked at below, so
                          // a fire starting with step 2 is noted as 2 and not as 1.
                          if (m_scene->respinCount() > step) {
                              step = m_scene->respinCount();
                              lit.push_back(litPair());
                          }
                          // Keeps the step of the first play; the test for a negative value stops
                          // later frames from overwriting it. It stays -1 when the fire does not
                          // sound, as with two records.
                          if (firedAt < 0 && played(art("sound/maya_fight_fire.mp3")) > 0) firedAt = step;
                          return m_scene->presentationFinished();
                      },
                      4000),
                  0);
        EXPECT_EQ(lit, c.pairs);
        EXPECT_EQ(firedAt >= 0, c.fire);
        if (c.fire) {
            EXPECT_EQ(firedAt, 2) << "started by the step lighting pair 2";
            int stops = 0;
            for (const eng::AudioCall& call : eng::Audio::getInstance()->calls()) stops += call.op == "stopEffect";
            EXPECT_GE(stops, 1) << "and stopped at the end";
        }
        h.frames(61);
        // A single record brings no further step, so the pair read next is the one lit by the spin
        // itself.
        spinOn(answerOf({record(kBoard)}));
        EXPECT_EQ(litPair(), 0) << "a spin lights the first pair again";
    }
}

TEST_F(MayaSlotsSceneTest, ScattersWinFreeSpinsAfterAPauseAndTheBadgesCountToTheirFreeValues) {
    openOn();
    // The extra fields are spliced into the JSON as text, so the pieces carry their own commas: a
    // leading one between the record's fields, a trailing one after the answer's win_free.
    spinOn(answerOf({record(kScatterBoard, std::string(R"("scatter_matrix":)") + kScatterMarks +
                                               R"(,"scatter_choose":)" + kScatterMarks +
                                               R"(,"free_count":10,"win_free_count":10)")},
                    R"("win_free":true,)"));
    ASSERT_GE(untilStep("free spins"), 0);
    h.frames(1);
    EXPECT_EQ(playedPrefix("sound/free_spin_dang"), 0) << "no sound as the scatters are marked";
    // A scatter may be on either of its two animation pictures at this moment, so both are
    // counted. The sum must be 3, one for each 11 on the board.
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "maya_item_scatter_anim_0.png") +
                  spriteCount(m_scene->getAnimLayer(), "maya_item_scatter_anim_1.png"),
              3);
    // With the frame above this makes 178 since the step began, and the layer is still empty. Two
    // more frames reach 180, where the award must be up.
    h.frames(177);
    EXPECT_EQ(m_scene->getSnapshotLayer()->getChildrenCount(), 0u);
    h.frames(2);
    eng::Layer* pictures = m_scene->getSnapshotLayer();
    auto* number = dynamic_cast<eng::Sprite*>(h.findByResource("maya_free_num_10.png", pictures));
    ASSERT_NE(number, nullptr) << "the award 180 frames on";
    EXPECT_EQ(number->getPosition(), eng::Vec2(480, 460));
    EXPECT_EQ(played(art("sound/maya_enter_free_spin.mp3")), 1);
    ZQButton* start = h.find<ZQButton>(pictures);
    ASSERT_NE(start, nullptr);
    // Queued before the touch, because the start button sets off the free spins and the first of
    // them needs its answer. Ten were won, so nine are left after it.
    server.queue(kSpinPath, testnet::Response::json(answerOf({record(kBoard, R"("free_count":9)")})));
    // The button's middle is given in its own coordinates and has to be turned into world ones for
    // the touch.
    h.touchDown(start->convertToWorldSpace(eng::Vec2(start->getContentSize().width / 2, start->getContentSize().height / 2)));
    h.frames(61);
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    h.frames(60);
    // The picture numbers are three times the normal ones: 1, 2, 3 and 5 become 3, 6, 9 and 15.
    const std::vector<std::string> free = {"maya_badge_3.png", "maya_badge_6.png", "maya_badge_9.png",
                                           "maya_badge_15.png"};
    EXPECT_EQ(values(), free) << "counted up in 60 frames";
}

TEST_F(MayaSlotsSceneTest, MoreFreeSpinsComeAfterTheirPauseAndTheWayBackShowsTheWinningSpinsScatters) {
    // Opened with free spins left, the scene starts the next spin by itself; that is why no spinOn
    // follows and the answer is queued straight away.
    openOn({saved(2)});
    // The spin that won the series, as the server's history carries it.
    const std::string history = std::string(R"("history":[)") +
                                record(kScatterBoard, std::string(R"("scatter_choose":)") + kScatterMarks) + "],";
    server.queue(kSpinPath,
                 testnet::Response::json(answerOf({record(kBoard, R"("free_count":6,"win_free_count":5)")},
                                                  R"("win_more_free":true,)")));
    // The request is sent on the frame the spin starts; the server takes it in real time.
    ASSERT_GE(until([this] { return m_scene->getSpinAPI() != nullptr; }, 120), 0);
    // Frames alone do not bring the answer, since the request travels in real time. The single
    // request checked next shows that the first queued answer has been used up before another is
    // queued.
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_EQ(server.requestsTo(kSpinPath).size(), 1u);
    ASSERT_GE(untilStep("free spins"), 0);
    // More free spins have a shorter pause than the first award: nothing at 118 frames, the screen
    // at 120, against 180 for a new series.
    h.frames(118);
    EXPECT_EQ(h.findByResource("maya_more_free_awarded.png", m_scene->getSnapshotLayer()), nullptr);
    h.frames(2);
    auto* more = dynamic_cast<eng::Sprite*>(h.findByResource("maya_more_free_awarded.png", m_scene->getSnapshotLayer()));
    ASSERT_NE(more, nullptr) << "the screen 120 frames on";
    EXPECT_EQ(more->getPosition(), eng::Vec2(480, 260));

    // A free_count of 0 ends the series, and the history in the same answer carries the board the
    // scene goes back to.
    server.queue(kSpinPath, testnet::Response::json(answerOf({record(kBoard, R"("free_count":0)")}, history)));
    ASSERT_GE(until([this] { return played("sound/summary.mp3") > 0; }, 1200), 0);
    ASSERT_GE(until([this] { return m_scene->spinState().status == StatusNormal; }, 400), 0);
    // Column 1 of the scatter board is [6,11,8], so its row 1 holds the scatter.
    EXPECT_EQ(symbolAt(1, 1), "maya_item_scatter.png") << "the board of the spin that won the series";
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "maya_item_scatter_anim_0.png") +
                  spriteCount(m_scene->getAnimLayer(), "maya_item_scatter_anim_1.png"),
              3)
        << "its scatters looping";
    // The status is normal before the badges have finished, so they get 60 frames to count down.
    h.frames(60);
    const std::vector<std::string> normal = {"maya_badge_1.png", "maya_badge_2.png", "maya_badge_3.png",
                                             "maya_badge_5.png"};
    EXPECT_EQ(values(), normal) << "counted back down";
}

TEST_F(MayaSlotsSceneTest, OpenedInFreeSpinsItShowsTheFreeBackgroundAndTheFreeValues) {
    openOn({saved(3)});
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    const std::vector<std::string> free = {"maya_badge_3.png", "maya_badge_6.png", "maya_badge_9.png",
                                           "maya_badge_15.png"};
    EXPECT_EQ(values(), free);
    // Five columns of three rows make 15 cells. Asserting the size first keeps the loop below from
    // passing on an empty list.
    ASSERT_EQ(m_scene->getItemBgs().size(), 15u);
    for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), "maya_item_bg_free.png");
}

TEST_F(MayaSlotsSceneTest, ThePayTableLeafsFourPagesWithItsArrowsLow) {
    openOn();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    table->show();
    EXPECT_EQ(table->getPageCount(), 4);
    EXPECT_EQ(table->getLeftButton()->getPosition().y, 175);
    EXPECT_EQ(table->getRightButton()->getPosition().y, 175);
    // Three turns go from page 0 to page 3, the last of four, where the right arrow must be off
    // and the left one on.
    for (int i = 0; i < 3; ++i) table->rightAction(nullptr);
    EXPECT_EQ(table->getPageIndex(), 3);
    EXPECT_FALSE(table->getRightButton()->isEnabled());
    EXPECT_TRUE(table->getLeftButton()->isEnabled());
}

TEST_F(MayaSlotsSceneTest, TheDialogsWriteInMayasGoldWithTheStartButtonLower) {
    const eng::RefPtr<ClassicCollectionDialog> start(MayaCollectionDialog::createStartDialog(30, 3600, nullptr));
    ASSERT_TRUE(start);
    EXPECT_NE(h.findByResource("maya_collection_dialog_big_bg.png", start.get()), nullptr);
    auto* button = h.find<ZQButton>(start.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), eng::Vec2(480, 150));
    for (eng::TextLabel* text : h.findAll<eng::TextLabel>(start.get())) {
        // Labels without text show nothing, so their colour is left out of the check.
        if (!text->getString().empty()) {
            EXPECT_EQ(text->getColor(), eng::Color3B(252, 233, 189)) << text->getString();
        }
    }
    // The dialog was not put on a stage that would clean it up on leaving, so the test does it by
    // hand.
    start->cleanup();
    const eng::RefPtr<ClassicCollectionDialog> intro(MayaCollectionDialog::createIntroDialog(27, 3600, nullptr));
    ASSERT_TRUE(intro);
    EXPECT_EQ(h.findByText("27", intro.get())->getColor(), eng::Color3B(255, 0, 0)) << "the numbers red";
    intro->cleanup();
}

}  // namespace
