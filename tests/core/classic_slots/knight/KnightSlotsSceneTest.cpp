// Knight on the manual clock: the long wilds over held reels through a visit (opened, spun, landed,
// free spins over, spins that fail), the two reels that build suspense and the landing without
// animation, the lines through held reels, the marks of a free-spin award, the board and the pay
// table of its record, and the answers it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KnightFixture.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/MaintenanceDialog.h"

using namespace knight_test;

namespace {

// Adds the two helpers the tests below share on top of the fixture: a sampler of when the reels
// stop, and a builder of answers that win on one line.
class KnightSlotsSceneTest : public KnightTest {
protected:
    // The frame (from now) in which each reel stopped rolling, and in which it reported.
    void stopFrames(std::vector<int>& stopped, std::vector<int>& reported, int limit = 2000) {
        // -1 stands for "not seen yet". Sampling begins at n = 0, before a frame is drawn, so a
        // reel that has already stopped reads 0, and one that never gets there within the limit
        // keeps -1.
        stopped.assign(5, -1);
        reported.assign(5, -1);
        for (int n = 0; n < limit && reported[4] < 0; ++n) {
            for (size_t i = 0; i < 5; ++i) {
                if (stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) stopped[i] = n;
                if (reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) reported[i] = n;
            }
            // No frame is drawn once the last reel has reported, so the caller goes on in the very
            // frame of that report.
            if (reported[4] < 0) h.frames(1);
        }
    }
    // A one-line answer over `matrix` on these held reels.
    static std::string lineAnswer(const std::string& matrix, const std::string& line,
                                  const std::string& held) {
        // The three arguments are pasted in as raw JSON: `matrix` and `held` are whole arrays,
        // `line` holds the members "winLine" and "lineChoose" without braces. The win of 100 is
        // already in the credits, 999350 against the 999250 of the answers without a win.
        return R"({"status":"ok","result":{"account":{"credits":999350},"data":[{"win":100,"total_win":100,"matrix":)" +
               matrix + R"(,"hold_columns":)" + held + R"(,"combinations":[{"win":100,"lineIndex":3,)" +
               line + "}]}]}}";
    }
};

TEST_F(KnightSlotsSceneTest, TheBoardStandsOnKnightsGridWithItsLayersInOrder) {
    openPlain();
    const std::vector<eng::Sprite*> cells = spritesOf(m_scene->getWheelLayer(), "knight_item_bg.png");
    std::vector<eng::Vec2> at;
    // Only direct children count as cells, so a picture nested deeper in the wheel layer cannot
    // upset the fifteen or their order.
    for (eng::Sprite* s : cells)
        if (s->getParent() == m_scene->getWheelLayer()) at.push_back(s->getPosition());
    ASSERT_EQ(at.size(), 15u);
    // The backgrounds are added reel by reel and from the bottom row up. For c = 2 and r = 1 the
    // index is 7 and the place (148 + 332, 192 + 168) = (480, 360), the middle of the board.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(at[static_cast<size_t>(c * 3 + r)], eng::Vec2(148 + 166.0f * c, 192 + 168.0f * r));
    for (int i = 0; i < 5; ++i) {
        SlotsColumn* reel = m_scene->getColumns()[static_cast<size_t>(i)];
        EXPECT_EQ(reel->getPosition(), eng::Vec2(148 + 166.0f * i, 360));
        // Rows of a reel count from the top, opposite to the backgrounds above: row 0 is at 360 +
        // 168 = 528 and row 2 at 360 - 168 = 192.
        EXPECT_EQ(reel->getItemPosition(0), eng::Vec2(148 + 166.0f * i, 528)) << "three rows of 168";
        EXPECT_EQ(reel->getItemPosition(2), eng::Vec2(148 + 166.0f * i, 192));
    }
    EXPECT_EQ(m_scene->getLinesCount(), 30);
    EXPECT_EQ(h.findByResource(art("bg_free.png")), nullptr) << "no background of free spins";
    EXPECT_NE(h.findByResource(art("bg.png")), nullptr);

    // The landing layer, an empty flip layer, then the effect and pay-table layers above them.
    const auto& children = m_scene->getChildren();
    // Gives a node's place among the scene's direct children, or -1 if it hangs elsewhere. The
    // assertions on `landing` must come before the child after it is read.
    auto indexOf = [&](eng::Node* n) {
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] == n) return static_cast<int>(i);
        return -1;
    };
    const int landing = indexOf(m_scene->getStopAnimLayer());
    const int effect = indexOf(m_scene->getAnimLayer());
    const int pages = indexOf(m_scene->getPaytableLayer());
    ASSERT_GE(landing, 0);
    ASSERT_LT(landing + 1, static_cast<int>(children.size()));
    auto* flip = dynamic_cast<eng::Layer*>(children[static_cast<size_t>(landing) + 1]);
    ASSERT_NE(flip, nullptr) << "the first flip layer";
    EXPECT_EQ(flip->getChildrenCount(), 0u);
    EXPECT_GT(effect, landing + 1);
    EXPECT_GT(pages, effect);
    EXPECT_EQ(m_scene->getAnimLayer()->getZOrder(), 1);
    EXPECT_EQ(m_scene->getPaytableLayer()->getZOrder(), 1);
    EXPECT_EQ(m_scene->getStopAnimLayer()->getZOrder(), 0);
}

TEST_F(KnightSlotsSceneTest, LongWildsFollowTheHeldReelsThroughAVisit) {
    // Opened in normal play the list waits; with free spins pending its reels are covered at once.
    openOn({record(kPlainBoard)}, {2, 4});
    // Held reels are numbered from 1 while the columns are indexed from 0. Reel n has its long
    // wild at x = 148 + 166 * (n - 1), so 2 and 4 give 314 and 646, and 3 gives 480.
    EXPECT_TRUE(longWildPlaces().empty());
    openOn({record(kPlainBoard, 3)}, {2, 4});
    EXPECT_EQ(longWildPlaces(), places({314, 646}));
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);

    // A normal spin lands the answer's held reels; the next keeps them over the rolling reels.
    openOn({record(kPlainBoard)}, {2, 4});
    spinOn(oneRecord(kBoard, R"("hold_columns":[3])"));
    // The answer has already replaced the list, but the pictures follow only when the last reel
    // has landed. List and pictures are separate states, and most checks in this test look at one
    // while the other lags behind.
    EXPECT_TRUE(longWildPlaces().empty());
    ASSERT_GE(untilLanded(), 0);
    EXPECT_EQ(longWildPlaces(), places({480}));
    EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{3}));
    h.frames(90);
    spinOn(oneRecord(kBoard));
    EXPECT_EQ(longWildPlaces(), places({480})) << "kept while the reels roll";
    for (SlotsColumn* reel : m_scene->getColumns()) EXPECT_TRUE(reel->isRolling());
    EXPECT_TRUE(m_scene->getHoldColumns().empty()) << "the answer's list is taken at once";
    ASSERT_GE(untilLanded(), 0);
    EXPECT_TRUE(longWildPlaces().empty()) << "no key: cleared at landing";

    // Only the last record's list counts; a reel listed twice gets two.
    h.frames(90);
    // The first record holds reel 1 and the last has no list at all. An empty board after landing
    // shows that the lists are neither merged nor carried forward from an earlier record.
    spinOn(R"({"status":"ok","result":{"account":{"credits":999250},"data":[{"matrix":)" +
           std::string(kBoard) + R"(,"hold_columns":[1]},{"matrix":)" + kBoard + "}]}}");
    ASSERT_GE(untilLanded(), 0);
    EXPECT_TRUE(longWildPlaces().empty());
    h.frames(90);
    spinOn(oneRecord(kBoard, R"("hold_columns":[2,2])"));
    ASSERT_GE(untilLanded(), 0);
    // The list is not reduced to distinct reels, so two sprites lie exactly on top of each other
    // at 314.
    EXPECT_EQ(longWildPlaces(), places({314, 314}));
}

TEST_F(KnightSlotsSceneTest, AFailedOrMaintenanceSpinLeavesTheListAndTheWilds) {
    const char* const cases[] = {"error", "maintance"};
    for (const char* status : cases) {
        SCOPED_TRACE(status);
        // Free spins are pending so that the long wilds are drawn on opening; in normal play there
        // would be no pictures yet for a failed spin to disturb.
        openOn({record(kPlainBoard, 3)}, {2, 4});
        // The refused answer still carries a well-formed record holding reel 1. If the record were
        // taken before the status is looked at, the list would turn into {1}.
        answerJson(std::string(R"({"status":")") + status + R"(","result":{"data":[{"matrix":)" + kBoard +
                   R"(,"hold_columns":[1]}]}})");
        h.frames(70);  // the free spin starts by itself a second after the entrance
        ASSERT_TRUE(answered());
        h.frames(20);
        EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{2, 4}));
        EXPECT_EQ(longWildPlaces(), places({314, 646}));
        if (std::string(status) == "error") {
            EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr);
        } else {
            EXPECT_NE(h.find<MaintenanceDialog>(), nullptr);
            // The flag is reached through dc() and not through the scene, so opening another
            // machine is not relied on to reset it. It is put back by hand before the next case or
            // test runs.
            dc()->isMaintance = false;
        }
    }
}

TEST_F(KnightSlotsSceneTest, TheEndOfFreeSpinsClearsTheLongWilds) {
    openOn({record(kPlainBoard, 1)}, {2, 4});
    ASSERT_EQ(longWildPlaces().size(), 2u);
    // The last free spin: no win, no spins left.
    server.setDefault(kSpinPath,
                      testnet::Response::json(oneRecord(kBoard, R"("hold_columns":[2,4],"free_count":0)")));
    h.frames(70);
    ASSERT_TRUE(answered());
    ASSERT_GE(untilLanded(), 0);
    h.frames(1);
    // Only leaving the free-spin status is required here, not which status follows, because the
    // summary may still stand between the free spins and normal play.
    EXPECT_NE(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_TRUE(longWildPlaces().empty());
    EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{2, 4})) << "the list itself stays";
}

TEST_F(KnightSlotsSceneTest, OnlyTheFirstTwoReelsBuildSuspenseAndNoCellAnimatesOnLanding) {
    struct Case {
        const char* name;
        const char* matrix;
        std::vector<std::string> special;  // the special stop sounds, in order
        int waiting;                       // the reel that waits 2 s; 0: none
        int secondWaiting;
    };
    // In these boards 10 is a scatter and 9 a wild, and each inner list is one reel from top to
    // bottom. A scatter on reel 0 makes reel 1 wait; a scatter or wild on reel 1 then makes reel 2
    // wait as well. Without the scatter on reel 0 the chain never starts, as the fourth case
    // shows, and reels 2 to 4 never start one.
    const Case cases[] = {
        {"a scatter on reel 0", "[[10,2,3],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]", {"reel_special_stop_0"}, 1, 0},
        {"and a wild on reel 1",
         "[[1,10,3],[4,9,6],[7,8,1],[2,3,4],[5,6,7]]",
         {"reel_special_stop_0", "reel_special_stop_1"},
         1,
         2},
        {"and a scatter on reel 1",
         "[[1,2,10],[10,5,6],[7,8,1],[2,3,4],[5,6,7]]",
         {"reel_special_stop_0", "reel_special_stop_1"},
         1,
         2},
        {"a scatter on reel 1 alone", "[[1,2,3],[10,5,6],[7,8,1],[2,3,4],[5,6,7]]", {}, 0, 0},
        {"scatters and wilds on reels 2 to 4", "[[1,2,3],[4,5,6],[10,10,9],[10,9,4],[10,6,10]]", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPlain();
        // The scatter marks play no part.
        spinOn(oneRecord(c.matrix, R"("scatter_matrix":[[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1]])"));
        // Drops the sounds of the tap and the start of the spin, so that the stop sounds counted
        // below belong to this landing alone.
        eng::Audio::getInstance()->clearCalls();
        std::vector<int> stopped(5, -1), reported(5, -1);
        int highlightOn = -1;
        size_t landingSprites = 0;
        bool hidden = false;
        // Everything is sampled before the next frame is drawn, and during the whole landing,
        // because a highlight or a landing sprite may come and go between two stops and leave no
        // trace at the end.
        for (int n = 0; n < 2000 && reported[4] < 0; ++n) {
            for (size_t i = 0; i < 5; ++i) {
                // A reel first ceases to roll and later reports itself stopped. Both moments are
                // kept because the wait of a reel runs from the report of its left neighbour to
                // the end of its own rolling.
                if (stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) stopped[i] = n;
                if (reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) reported[i] = n;
                for (int row = 0; row < 3; ++row) {
                    SlotsItem* cell = m_scene->getColumns()[i]->getItemAtRow(row);
                    // A cell is looked at only once its reel has reported, since a landing
                    // animation would hide the symbol beneath it from then on. One hidden symbol
                    // in one frame is enough to set the flag for good.
                    hidden = hidden || (m_scene->getColumns()[i]->isStoped() && cell->getSymbol() &&
                                        !cell->getSymbol()->isVisible());
                }
            }
            landingSprites = std::max(landingSprites, m_scene->getStopAnimLayer()->getChildrenCount());
            const auto lights = spritesOf(m_scene->getAnimLayer(), "knight_select_column_anim_0.png");
            // Only the first highlight is recorded. It carries no reel number, so its reel is
            // found by comparing positions.
            if (!lights.empty() && highlightOn < 0) {
                for (size_t i = 0; i < 5; ++i)
                    if (m_scene->getColumns()[i]->getPosition() == lights[0]->getPosition())
                        highlightOn = static_cast<int>(i);
            }
            if (reported[4] < 0) h.frames(1);
        }
        ASSERT_GE(reported[4], 0);
        std::vector<std::string> special;
        int plain = 0;
        for (const std::string& f : effectFiles()) {
            // Cuts the folder and the ending off the path: the 5 taken away stands for the slash
            // and the four characters of ".mp3". "x/reel_special_stop_0.mp3" has 25 characters
            // with the slash at 1, which leaves 25 - 1 - 5 = 19, "reel_special_stop_0".
            if (f.find("reel_special_stop") != std::string::npos)
                special.push_back(f.substr(f.rfind('/') + 1, f.size() - f.rfind('/') - 5));
            plain += f == "sound/reel_sound/reel_stop.mp3";
        }
        EXPECT_EQ(special, c.special);
        // Each reel sounds once, with a special sound taking the place of the plain one. The first
        // case has 1 special and 4 plain stops.
        EXPECT_EQ(plain + static_cast<int>(special.size()), 5);
        for (int i = 1; i < 5; ++i) {
            // 0 means the reel stops rolling in the very frame its neighbour reports; 120 drawn
            // frames are the 2 seconds of suspense at 60 frames a second.
            const int wait = stopped[static_cast<size_t>(i)] - reported[static_cast<size_t>(i - 1)];
            EXPECT_EQ(wait, i == c.waiting || i == c.secondWaiting ? 120 : 0) << "reel " << i;
        }
        // When two reels wait, the highlight seen first is the one on reel 1, so `waiting` alone
        // is compared.
        EXPECT_EQ(highlightOn, c.waiting > 0 ? c.waiting : -1);
        EXPECT_EQ(landingSprites, 0u) << "no landing animation";
        EXPECT_FALSE(hidden);
        h.frames(30);
        EXPECT_TRUE(spritesOf(m_scene->getAnimLayer(), "knight_select_column_anim_0.png").empty());
    }
}

TEST_F(KnightSlotsSceneTest, ALineThroughAHeldReelLiftsItsLongWildAsOnePiece) {
    openPlain();
    // The line's cell on held reel 2 is its top row; reel 0 shows an 8 and reel 2 a wild.
    spinOn(lineAnswer("[[8,2,3],[5,8,6],[8,9,1],[2,3,4],[5,6,7]]",
                      R"("winLine":[0,0,1,1,1],"lineChoose":[1,1,1,0,0])", "[4,2,2]"));
    ASSERT_GE(untilLanded(), 0);
    // The places come in the order of the list, 4, 2, 2, and not sorted from left to right.
    EXPECT_EQ(longWildPlaces(), places({646, 314, 314}));
    // Drawn once more with the cycle stopped, so the pictures looked at stay.
    m_scene->stopAnimLine();
    // The log is emptied just before the single draw, so the entries read below come from this one
    // call and not from the line cycle after the landing.
    h.log().clear();
    m_scene->animLine(0);
    // Each cell walks the list up to the first entry naming its reel.
    std::vector<std::string> walked;
    for (const std::string& line : h.log().lines())
        if (line.rfind("m_holdColumns ", 0) == 0) walked.push_back(line.substr(14));
    // Three cells are lit. Reel 1 is not held and walks the whole list: 4, 2, 2. Reel 2 stops at
    // its first match: 4, 2. Reel 3 is not held either: 4, 2, 2. That makes the eight entries, and
    // the second 2 in the list adds no further long wild to the line.
    EXPECT_EQ(walked, (std::vector<std::string>{"4", "2", "2", "4", "2", "4", "2", "2"}));

    eng::Layer* effect = m_scene->getAnimLayer();
    std::vector<eng::Sprite*> covers;
    for (eng::Sprite* s : spritesOf(effect, kLongWild))
        if (s->getParent() == effect) covers.push_back(s);
    // Both covers belong to one lit cell, since the walk ends at the first match. They are a black
    // pair at the same place, the second one half transparent.
    ASSERT_EQ(covers.size(), 2u) << h.sceneTree();
    for (eng::Sprite* s : covers) {
        EXPECT_EQ(s->getColor(), eng::Color3B(0, 0, 0));
        EXPECT_EQ(s->getZOrder(), 2);
        EXPECT_EQ(s->getPosition(), eng::Vec2(314, 360)) << "the middle cell, whatever the line's row";
    }
    EXPECT_EQ(covers[1]->getOpacity(), 127);
    SlotsColumn* held = m_scene->getColumns()[1];
    // Hiding follows the line's own row, here the top one, although the covers are centred on the
    // reel. Column index 1 is held reel 2.
    EXPECT_FALSE(held->getItemAtRow(0)->getSymbol()->isVisible()) << "the line's cell";
    EXPECT_TRUE(held->getItemAtRow(1)->getSymbol()->isVisible());

    // The holder's second picture runs the 17 frames in a second, looping.
    eng::Node* holder = nullptr;
    // The holder has no name to search by, so it is recognised by its shape: exactly two children,
    // the first showing the long wild. The count is tested before the first child is read.
    for (eng::Node* child : effect->getChildren()) {
        auto* first =
            child->getChildrenCount() == 2 ? dynamic_cast<eng::Sprite*>(child->getChildren()[0]) : nullptr;
        if (first && first->getResourceName() == kLongWild) holder = child;
    }
    ASSERT_NE(holder, nullptr);
    // The covers are at 2, so the holder at 3 draws the bright long wild over its blackened
    // copies.
    EXPECT_EQ(holder->getZOrder(), 3);
    auto* looping = dynamic_cast<eng::Sprite*>(holder->getChildren()[1]);
    ASSERT_NE(looping, nullptr);

    // The 8 on reel 0 runs its own 15 frames, 2/15 s each, inside its picture.
    eng::Node* eight = h.findByResource("knight_item_8.png", effect);
    ASSERT_NE(eight, nullptr);
    ASSERT_EQ(eight->getChildrenCount(), 1u);
    auto* overlay = dynamic_cast<eng::Sprite*>(eight->getChildren()[0]);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getResourceName(), "knight_item_8_anim_0.png");
    // At 60 drawn frames a second, 17 pictures a second last about 3.5 frames each, so the first
    // change shows in frame 4. The 8 needs 15 * 2/15 = 2 seconds with 8 frames a picture; 119
    // frames reach its last picture and end just before the 2 seconds are up. The range of 8 to 9
    // leaves room for rounding.
    const std::vector<Shown> shown = framesShown({looping, overlay}, 119);
    EXPECT_EQ(shown[0].frames.size(), 17u) << "the long wild loops its 17 frames in a second";
    EXPECT_EQ(shown[0].firstChange, 4);
    EXPECT_EQ(shown[1].frames.size(), 15u);
    EXPECT_GE(shown[1].firstChange, 8);
    EXPECT_LE(shown[1].firstChange, 9);
    // Reel 2's wild has its overlay too.
    EXPECT_NE(h.findByResource("knight_item_wild.png", effect), nullptr);
}

TEST_F(KnightSlotsSceneTest, AHeldReelOffTheLineChangesNothingThere) {
    openPlain();
    // Reel 5 is held, but its entry in "lineChoose" is 0, as is that of reel 4. Only the first
    // three cells, all showing a 1 in the top row, are lit.
    spinOn(lineAnswer("[[1,2,3],[1,5,6],[1,8,1],[2,3,4],[5,6,7]]",
                      R"("winLine":[0,0,0,0,0],"lineChoose":[1,1,1,0,0])", "[5]"));
    ASSERT_GE(untilLanded(), 0);
    h.frames(2);
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), kLongWild).size(), 0u);
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "knight_item_1.png").size(), 3u);
    // 148 + 166 * 4 = 812: the long wild of reel 5 stays on the landing layer while the line is
    // shown.
    EXPECT_EQ(longWildPlaces(), places({812}));
}

TEST_F(KnightSlotsSceneTest, AFreeSpinAwardAnimatesMarkedWildsAndFramesTheOtherMarks) {
    openPlain();
    spinOn(
        R"({"status":"ok","result":{"account":{"credits":999250},"win_free":true,"data":[{"win":0,"total_win":0,)"
        R"("matrix":[[10,2,3],[9,5,6],[10,8,1],[2,3,4],[5,6,7]],"free_count":10,"win_free_count":10,)"
        R"("scatter_choose":[[1,0,0],[1,0,0],[1,0,0],[0,0,0],[0,0,0]]}]}})");
    ASSERT_GE(untilLanded(), 0);
    eng::Layer* effect = m_scene->getAnimLayer();
    // The marks are on the top cells of the first three reels, which hold 10, 9 and 10. Only the
    // 9, a wild, gets an animation, and its symbol is hidden to make way for it.
    const auto wilds = spritesOf(effect, "knight_item_wild_anim_0.png");
    ASSERT_EQ(wilds.size(), 1u);
    EXPECT_EQ(wilds[0]->getPosition(), m_scene->getColumns()[1]->getItemPosition(0));
    EXPECT_FALSE(m_scene->getColumns()[1]->getItemAtRow(0)->getSymbol()->isVisible());
    EXPECT_TRUE(m_scene->getColumns()[0]->getItemAtRow(0)->getSymbol()->isVisible())
        << "a scatter keeps its symbol";
    EXPECT_EQ(spritesOf(effect, "knight_scatter_select_0.png").size(), 3u);
    // Ten pictures of 0.1 s fill 60 drawn frames, 6 each. Watching 59 sees all ten within a single
    // pass.
    const std::vector<Shown> shown = framesShown({wilds[0]}, 59);
    EXPECT_EQ(shown[0].frames.size(), 10u) << "0.1 s a frame";
    EXPECT_GE(shown[0].firstChange, 6);
    EXPECT_LE(shown[0].firstChange, 7);
    // The sound belongs to the award as a whole, not to each of the three marks.
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
}

TEST_F(KnightSlotsSceneTest, AnswersTheMachineCannotUseShowTheirDialogs) {
    struct Case {
        const char* name;
        std::string answer;  // empty: a refused connection
    };
    // A usable answer needs at least one record and a board of five reels with three rows each.
    // The last two cases leave the text empty and are told apart by name: one queues a page of
    // HTML, the other queues nothing because its address refuses the connection.
    const Case cases[] = {
        {"no record", R"({"status":"ok","result":{"data":[]}})"},
        {"four columns", oneRecord("[[1,2,3],[4,5,6],[7,8,9],[1,2,3]]")},
        {"a column of two rows", oneRecord("[[1,2,3],[4,5],[7,8,9],[1,2,3],[4,5,6]]")},
        {"status error", R"({"status":"error"})"},
        {"not JSON", ""},
        {"a refused connection", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The machine gets its address when it is opened, so the change has to come before
        // openPlain. The old address is kept to restore it for the next case.
        const std::string url = knight.gameUrl;
        if (std::string(c.name) == "a refused connection")
            knight.gameUrl = "https://127.0.0.1:1/games/knight";
        // Reel 3 is held from the start as a marker: finding {3} afterwards shows that the
        // unusable answer did not touch the list.
        openPlain({3});
        if (std::string(c.name) == "not JSON") {
            server.queue(kSpinPath, testnet::Response::html("<html>"));
        } else if (!c.answer.empty()) {
            answerJson(c.answer);
        }
        tapSpin();
        ASSERT_TRUE(answered());
        h.frames(20);
        EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
        EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{3}));
        knight.gameUrl = url;
    }
    openPlain();
    // This answer has no "result" at all, so the maintenance status must be recognised without any
    // record to read.
    spinOn(R"({"status":"maintance","maintance_time":60})");
    h.frames(20);
    EXPECT_NE(h.find<MaintenanceDialog>(), nullptr);
    dc()->isMaintance = false;
}

TEST_F(KnightSlotsSceneTest, HeldReelNumbersThatNameNoReelAreLeftOutAndLogged) {
    openPlain();
    spinOn(oneRecord(kBoard, R"("hold_columns":[0,6,"2",-1,3])"));
    // 0 and -1 lie below the first reel, 6 lies above the fifth, and "2" is text, which is not
    // converted to a number. Each is logged once, already when the answer is handled and before
    // any reel lands.
    EXPECT_EQ(h.log().count("hold_columns entry"), 4u);
    ASSERT_GE(untilLanded(), 0);
    EXPECT_EQ(longWildPlaces(), places({480}));
    EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{3}));
}

TEST_F(KnightSlotsSceneTest, ComingBackFromTheDoubleUpGameDrawsNoLongWilds) {
    SlotsSceneData back;
    // Three free spins are pending, which would cover held reels at once, but no answer is handed
    // over with the records. Without it the held list is empty and there is nothing to draw.
    back.spinDatas = {record(kPlainBoard, 3)};
    back.refreshWin = 4000;
    eng::Scene* scene = MachineTable::find(6)->machineScene(back, knight);
    ASSERT_NE(scene, nullptr);
    h.run(scene);
    h.frames(1);
    // This scene is built by the machine table and not by openOn, so the fixture's pointer has to
    // be set by hand before longWildPlaces can read from it.
    m_scene = h.find<KnightSlotsScene>();
    ASSERT_NE(m_scene.get(), nullptr);
    EXPECT_TRUE(m_scene->getHoldColumns().empty());
    EXPECT_TRUE(longWildPlaces().empty());
}

TEST_F(KnightSlotsSceneTest, TheDoubleUpGamesWayBackCarriesTheLastAnswersHeldReels) {
    openPlain();
    spinOn(oneRecord(kBoard, R"("hold_columns":[2,4])"));
    ASSERT_GE(untilLanded(), 0);
    ASSERT_EQ(longWildPlaces(), places({314, 646}));
    m_scene->onDouble();
    h.frames(40);
    eng::RefPtr<DoubleScene> game = h.find<DoubleScene>();
    ASSERT_NE(game.get(), nullptr) << h.sceneTree();
    // Going back builds a new machine. The pointer must be looked up again afterwards, or the
    // checks would read the machine that was left.
    game->back();
    h.frames(40);
    m_scene = h.find<KnightSlotsScene>();
    ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
    // Here the last answer travels along with the records, so the list survives the round trip.
    EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(longWildPlaces().empty()) << "normal play draws them only after a landing";
}

TEST_F(KnightSlotsSceneTest, ThePayTableKeepsItsFourPagesBetweenItsArrows) {
    openPlain();
    ThemedPaytableLayer* pages = m_scene->getPaytableLayer();
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ASSERT_TRUE(pages->isShown());
    EXPECT_EQ(pages->getPageCount(), 4);
    eng::Node* background = h.findByResource(pages->artPath("knight_paytable_bg.png"), pages);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), eng::Vec2(480, 322));
    EXPECT_EQ(pages->getLeftButton()->getPosition(), eng::Vec2(280, 155));
    EXPECT_EQ(pages->getBackButton()->getPosition(), eng::Vec2(480, 155));
    EXPECT_FALSE(pages->getLeftButton()->isEnabled());
    // Three steps reach the last of four pages; the other two check that the index stops at 3 and
    // does not wrap round. The action is called directly, so the limit must hold even though the
    // button is disabled by then.
    for (int i = 0; i < 5; ++i) pages->rightAction(nullptr);
    EXPECT_EQ(pages->getPageIndex(), 3);
    EXPECT_FALSE(pages->getRightButton()->isEnabled());
    EXPECT_EQ(pages->getPageSprite()->getResourceName(), pages->pagePath(3));
    for (int i = 0; i < 5; ++i) pages->leftAction(nullptr);
    EXPECT_EQ(pages->getPageIndex(), 0);
    EXPECT_FALSE(pages->getLeftButton()->isEnabled());
}

}  // namespace

namespace {

TEST_F(KnightSlotsSceneTest, FreeSpinsWonShowKnightsBannerOverTheLongWildsAndFlipWithoutABackgroundFade) {
    openPlain({2});
    spinOn(
        R"({"status":"ok","result":{"account":{"credits":999250},"win_free":true,"data":[{"win":0,"total_win":0,)"
        R"("matrix":[[10,2,3],[9,5,6],[10,8,1],[2,3,4],[5,6,7]],"free_count":10,"win_free_count":10,)"
        R"("hold_columns":[2],"scatter_choose":[[1,0,0],[1,0,0],[1,0,0],[0,0,0],[0,0,0]]}]}})");
    ASSERT_GE(untilLanded(), 0);
    eng::Audio::getInstance()->clearCalls();
    // Three seconds at 60 frames a second, enough for the marks of the award to play before the
    // banner is expected.
    h.frames(180);
    eng::Layer* banner = m_scene->getFlipLayer();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getParent(), m_scene.get()) << "a plain layer of the scene";
    EXPECT_EQ(played(art("sound/knight_enter_free_spin.mp3")), 1);
    const auto awarded = spritesOf(banner, "knight_free_awarded.png");
    const auto number = spritesOf(banner, "knight_free_num.png");
    ASSERT_EQ(awarded.size(), 1u);
    ASSERT_EQ(number.size(), 1u) << "one picture whatever the count";
    EXPECT_EQ(awarded[0]->getPosition(), eng::Vec2(480, 350));
    EXPECT_EQ(number[0]->getPosition(), eng::Vec2(480, 480));
    EXPECT_EQ(longWildPlaces(), places({314})) << "the landing layer is kept";
    // The banner draws over the long wilds.
    const auto& children = m_scene->getChildren();
    // Later children draw over earlier ones. The parent check above matters here: a banner missing
    // from the list would give end(), which also compares as greater.
    EXPECT_GT(std::find(children.begin(), children.end(), banner),
              std::find(children.begin(), children.end(), m_scene->getStopAnimLayer()));

    // The flip turns the board over with the one background staying as it is.
    m_scene->flip2FreeSpin();
    EXPECT_EQ(m_scene->getFlipLayer()->getParent(), m_scene.get());
    h.frames(60);
    // Looked at a second into the flip: full opacity and no running action together show that the
    // background is neither faded nor about to be.
    EXPECT_EQ(m_scene->getBg()->getOpacity(), 255);
    EXPECT_EQ(m_scene->getBg()->getNumberOfRunningActions(), 0u);
    ASSERT_GE(until([this] { return m_scene->spinState().status == StatusFreeSpin; }, 120), 0);
    // Five reels of three cells need 15 free backgrounds; more are allowed.
    EXPECT_TRUE(spritesOf(m_scene->getWheelLayer(), "knight_item_bg_free.png").size() >= 15u);
}

TEST_F(KnightSlotsSceneTest, TheSummaryOfFreeSpinsShowsTheFreeBoardWithItsLongWildsAndClearsTheLanding) {
    openOn({record(kPlainBoard, 1)}, {2, 4});
    // The last free spin; the history's trigger had a scatter on reel 0.
    server.setDefault(kSpinPath, testnet::Response::json(oneRecord(
                                     kBoard, R"("hold_columns":[2,4],"free_count":0)",
                                     R"("history":[{"matrix":[[10,2,3],[4,5,6],[7,8,1],[2,3,4],[5,6,7]],)"
                                     R"("scatter_choose":[[1,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}],)")));
    h.frames(70);
    ASSERT_TRUE(answered());
    ASSERT_GE(untilLanded(), 0);
    // The summary begins in the same frame as the landing, so no further frame is drawn before the
    // flip layer is read.
    ASSERT_TRUE(h.log().contains("showNormal"));
    eng::Layer* summary = m_scene->getFlipLayer();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getParent(), m_scene.get());
    EXPECT_TRUE(longWildPlaces().empty()) << "the landing layer is emptied";
    const auto wilds = spritesOf(summary, kLongWild);
    ASSERT_EQ(wilds.size(), 2u) << "the picture of the free board holds them";
    // The long wilds in the summary are new sprites at half brightness, darkened with the rest of
    // the free board, and not the ones moved over from the landing layer.
    for (eng::Sprite* s : wilds) EXPECT_EQ(s->getColor(), eng::Color3B(127, 127, 127));
    EXPECT_EQ(wilds[0]->getPosition(), eng::Vec2(314, 360));
    EXPECT_EQ(wilds[1]->getPosition(), eng::Vec2(646, 360));

    // Back on the normal board the trigger's scatter gets only its select frame.
    ASSERT_GE(until([this] { return m_scene->spinState().status == StatusNormal; }, 600), 0);
    // One marked cell in the history gives one frame. Unlike a marked wild, a scatter is not
    // animated, so its symbol must stay visible under the frame.
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "knight_scatter_select_0.png").size(), 1u);
    EXPECT_TRUE(spritesOf(m_scene->getAnimLayer(), "knight_item_scatter_anim_0.png").empty());
    EXPECT_TRUE(m_scene->getColumns()[0]->getItemAtRow(0)->getSymbol()->isVisible());
    EXPECT_TRUE(longWildPlaces().empty());
}

}  // namespace
