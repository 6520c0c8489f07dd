// Brazil's departures from the template: the seven wheels over five reels (their cells, the stop
// chain and its scatter sounds), the wild reels that grow after the landing, the held cells of free
// spins, the flip seen from its front, and the marks of free spins on the split reels' own cells.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "art/Sprite.h"
#include "base/Random.h"
#include "classic_slots/brazil/BrazilSlotsScene.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"

namespace {

using testing_support::MachineServer;

const std::string kSpinPath = MachineServer::spinPath("brazil");
const char* const kBoard = "[[1,2,13,3],[4,5,6,7],[1,10,3,4,5,6],[1,2,3,4,5,6],[6,7,8,9,1,2]]";
const char* const kNoScatters = "[[0,0,0,0],[0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]";

std::string answer(const std::string& matrix, const std::string& members, bool winFree = false) {
    return std::string(R"({"status":"ok","result":{"account":{"credits":997000,"is_level_up":false},)") +
           R"("win_free":)" + (winFree ? "true" : "false") + R"(,"win_more_free":false,"data":[{"win":0,)" +
           R"("total_win":0,"matrix":)" + matrix + (members.empty() ? "" : "," + members) + "}]}}";
}

SpinData record(const std::vector<std::vector<int> >& matrix, int freeCount = 0) {
    SpinData r;
    r.matrix = matrix;
    r.freeCount = freeCount;
    return r;
}
const std::vector<std::vector<int> > kPlain = {
    {3, 4, 5, 6}, {6, 7, 8, 9}, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 1, 2, 3}, {4, 5, 6, 7, 8, 9}};

class BrazilTest : public slots_scene_test::SceneTest {
protected:
    BrazilTest() {
        server.serveMachine("brazil");
        brazil.gameId = 11;
        brazil.name = "brazil";
        brazil.gameUrl = server.url("") + MachineServer::machineRoot("brazil");
    }

    static std::string art(const std::string& name) { return PlatformAPI::getExtpath() + "brazil/" + name; }

    BrazilSlotsScene* openOn(const std::vector<SpinData>& history) {
        SlotsSceneData data;
        data.spinDatas = history;
        eng::Scene* scene = BrazilSlotsScene::scene(data, brazil);
        m_scene = stageMachine<BrazilSlotsScene>(scene, 1);
        eng::Audio::getInstance()->clearCalls();
        return m_scene.get();
    }

    void spinOn(const std::string& json) {
        server.queue(kSpinPath, testnet::Response::json(json));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
    }
    bool allStopped() const {
        for (SlotsColumn* wheel : m_scene->getColumns())
            if (!wheel->isStoped()) return false;
        return true;
    }
    // Seven wheels take longer to run out than five reels: a longer bound.
    int until(const std::function<bool()>& done, int limit = 2000) { return SceneTest::until(done, limit); }
    // The frame, from now, in which each wheel came to stand (-1: not within 600 frames).
    std::vector<int> landingFrames() {
        std::vector<int> stoppedAt(m_scene->getColumns().size(), -1);
        for (int frame = 0; frame < 600 && !allStopped(); ++frame) {
            h.frames(1);
            for (size_t w = 0; w < stoppedAt.size(); ++w)
                if (stoppedAt[w] < 0 && m_scene->getColumns()[w]->isStoped()) stoppedAt[w] = frame + 1;
        }
        return stoppedAt;
    }
    // The pictures wheel `wheel` shows, its top row first.
    std::vector<std::string> shown(size_t wheel) const {
        std::vector<std::string> frames;
        SlotsColumn* column = m_scene->getColumns()[wheel];
        const int rows = BrazilTheme::get().board.wheel(static_cast<int>(wheel)).rows;
        for (int row = 0; row < rows; ++row) {
            SlotsItem* item = column->getItemAtRow(row);
            frames.push_back(item && item->getSymbol() ? item->getSymbol()->getResourceName() : "");
        }
        return frames;
    }
    static std::vector<std::string> pictures(const std::vector<int>& ids) {
        std::vector<std::string> frames;
        for (int id : ids) frames.push_back(BrazilTheme::get().symbols.at(id).imgName);
        return frames;
    }
    eng::Vec2 wheelCell(size_t wheel, int row) const {
        return m_scene->getColumns()[wheel]->getItemPosition(row);
    }

    // The frame the chain's steps last started in, by name, from watchChain() on.
    void watchChain() {
        m_steps.clear();
        m_scene->watchSteps([this](const std::string&, const std::string& step) {
            m_steps[step] = static_cast<int>(h.frameCount());
        });
    }
    // Frames from the landing's start to the start of `step`; -1 when either has not run.
    int framesFromLanding(const std::string& step) const {
        const auto landing = m_steps.find("landing");
        const auto other = m_steps.find(step);
        if (landing == m_steps.end() || other == m_steps.end()) return -1;
        return other->second - landing->second;
    }

    GameInfo brazil;
    eng::RefPtr<BrazilSlotsScene> m_scene;
    std::map<std::string, int> m_steps;
};

TEST_F(BrazilTest, SevenWheelsShowTheirSlicesStopInOrderAndTheLogoFades) {
    ASSERT_NE(openOn({record(kPlain)}), nullptr);
    EXPECT_EQ(m_scene->getItemBgs().size(), 26u);
    ASSERT_EQ(m_scene->getColumns().size(), 7u);
    EXPECT_EQ(m_scene->getLogo()->getOpacity(), 255);
    server.queue(kSpinPath, testnet::Response::json(answer(kBoard, "")));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    // Wheel 0 stops half a second after the answer, the others one after the other.
    const std::vector<int> stoppedAt = landingFrames();
    ASSERT_TRUE(allStopped());
    EXPECT_GE(stoppedAt[0], 30);
    for (size_t w = 1; w < 7; ++w) EXPECT_GT(stoppedAt[w], stoppedAt[w - 1]) << "wheel " << w;
    EXPECT_EQ(shown(0), pictures({1, 2}));
    EXPECT_EQ(shown(2), pictures({13, 3}));
    EXPECT_EQ(shown(4), pictures({1, 10, 3, 4, 5, 6}));
    // The logo is faded out 6 s after the scene began.
    h.frames(400);
    EXPECT_LT(m_scene->getLogo()->getOpacity(), 255);
}

TEST_F(BrazilTest, TheStopButtonStopsWheelAfterNineFramesTimesItsIndex) {
    ASSERT_NE(openOn({record(kPlain)}), nullptr);
    spinOn(answer(kBoard, ""));
    m_scene->onStop();
    const std::vector<int> stoppedAt = landingFrames();
    ASSERT_TRUE(allStopped());
    // The small wheels 0 to 3 and the big wheels 4 to 6 each take as long to come to rest.
    for (size_t w : {1u, 2u, 3u, 5u, 6u}) EXPECT_NEAR(stoppedAt[w] - stoppedAt[w - 1], 9, 1) << "wheel " << w;
}

// Each wheel counts the scatters of whole reels up to the last it stands beside.
TEST_F(BrazilTest, ScattersOfWholeReelsChooseEachWheelsStopSoundAndHoldTheNextWheel) {
    struct Case {
        const char* scatters;
        size_t wheel;          // the wheel whose sound is checked
        const char* sound;     // its stop sound
        bool holdsNext;        // the next wheel waits under the suspense light
    };
    const Case cases[] = {
        {"[[0,0,0,0],[0,0,0,0],[1,1,1,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]", 4, "reel_special_stop_2", true},
        {"[[1,1,0,0],[0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]", 0, "reel_special_stop_1", true},
        {"[[0,0,0,0],[1,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]", 1, "reel_stop", false},
        {"[[0,0,0,0],[1,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]", 3, "reel_special_stop_0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scatters) + " wheel " + std::to_string(c.wheel));
        ASSERT_NE(openOn({record(kPlain)}), nullptr);
        spinOn(answer(kBoard, std::string(R"("scatter_matrix":)") + c.scatters));
        ASSERT_GE(until([&] { return m_scene->getColumns()[c.wheel]->isStoped(); }), 0);
        const std::vector<std::string> files = effectFiles();
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files.back(), "sound/reel_sound/" + std::string(c.sound) + ".mp3");
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "brazil_select_column_anim_0.png"), c.holdsNext ? 1 : 0);
        const int next = until([&] { return m_scene->getColumns()[c.wheel + 1]->isStoped(); });
        if (c.holdsNext) {
            EXPECT_GE(next, 120);
        } else {
            EXPECT_LT(next, 60);
        }
        ASSERT_GE(until([this] { return allStopped(); }), 0);
        h.frames(400);
    }
}

TEST_F(BrazilTest, WildReelsGrowFromTheirLowestWildThenTurnWholeAndDelayTheCollection) {
    struct Case {
        const char* members;
        std::vector<std::string> wilds;      // long wilds grown
        std::vector<eng::Vec2> targets;      // where they end
        eng::Vec2 firstFrom;                 // where the first starts
        int collectionAfter;                 // frames from the landing to the collection step
    };
    ASSERT_NE(openOn({record(kPlain)}), nullptr);
    const Case cases[] = {
        {R"("all_wild_columns":[3,5])", {"brazil_long_wild_0_anim_0.png", "brazil_long_wild_2_anim_0.png"},
         {eng::Vec2(480, 360), eng::Vec2(830, 360)}, wheelCell(4, 1), 180},
        {R"("all_wild_columns":[3])", {"brazil_long_wild_0_anim_0.png"}, {eng::Vec2(480, 360)}, wheelCell(4, 1), 180},
        {R"("all_wild_columns":[4])", {"brazil_long_wild_1_anim_0.png"}, {eng::Vec2(655, 360)}, eng::Vec2(655, 360),
         180},
        {"", {}, {}, eng::Vec2(), 0},
        {R"("all_wild_columns":"x")", {}, {}, eng::Vec2(), 0},
        {R"("all_wild_columns":[7])", {}, {}, eng::Vec2(), 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        ASSERT_NE(openOn({record(kPlain)}), nullptr);
        watchChain();
        spinOn(answer(kBoard, c.members));
        ASSERT_GE(until([this] { return allStopped(); }), 0);
        std::vector<eng::Sprite*> grown;
        for (const std::string& frame : c.wilds) {
            const std::vector<eng::Sprite*> found = spritesOf(m_scene->getAnimLayer(), frame);
            ASSERT_EQ(found.size(), 1u) << frame;
            EXPECT_EQ(found[0]->getScaleY(), 0.0f);
            grown.push_back(found[0]);
        }
        if (!grown.empty()) {
            EXPECT_EQ(grown[0]->getPosition(), c.firstFrom);
        }
        EXPECT_EQ(played(art("sound/brazil_wild.mp3")), static_cast<int>(c.wilds.size()));
        h.frames(30);
        for (size_t i = 0; i < grown.size(); ++i) {
            EXPECT_EQ(grown[i]->getPosition(), c.targets[i]);
            EXPECT_EQ(grown[i]->getScaleY(), 1.0f);
        }
        ASSERT_GE(until([this] { return m_steps.count("collection") > 0; }, 400), 0);
        EXPECT_NEAR(framesFromLanding("collection"), c.collectionAfter, 1);
        const std::vector<std::vector<int> >& matrix = m_scene->spinState().records.back().matrix;
        for (int v : {3, 4, 5}) {
            bool named = false;
            for (const std::string& frame : c.wilds) named = named || frame.find(std::to_string(v - 3) + "_anim") != std::string::npos;
            const std::vector<int> all(6, 7 + v);
            if (named) {
                EXPECT_EQ(matrix[static_cast<size_t>(v - 1)], all);
                EXPECT_EQ(shown(static_cast<size_t>(v + 1)), pictures(all));
            } else {
                EXPECT_NE(matrix[static_cast<size_t>(v - 1)], all);
            }
        }
        h.frames(600);
    }
}

TEST_F(BrazilTest, AnAllWildListOnlyInTheFirstRecordTurnsNothing) {
    ASSERT_NE(openOn({record(kPlain)}), nullptr);
    const std::string json =
        std::string(R"({"status":"ok","result":{"account":{"credits":997000},"data":[{"matrix":)") + kBoard +
        R"(,"all_wild_columns":[3,5]},{"matrix":)" + kBoard + "}]}}";
    watchChain();
    spinOn(json);
    ASSERT_GE(until([this] { return allStopped(); }), 0);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "brazil_long_wild_0_anim_0.png"), 0);
    EXPECT_EQ(framesFromLanding("collection"), 0);
}

// Held cells of a free spin are pinned on their own cells until the last wheel lands; cells the
// board lacks or values that are no symbol pin nothing.
TEST_F(BrazilTest, FreeSpinsPinTheirHeldCellsOverTheRollingWheels) {
    struct Case {
        const char* holds;
        std::vector<eng::Vec2> pinned;
    };
    ASSERT_NE(openOn({record(kPlain, 3)}), nullptr);
    const Case cases[] = {
        {"[[0,7,7,0],[0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]", {wheelCell(0, 1), wheelCell(2, 0)}},
        {R"([[0,"x"]])", {}},
        {"[[0,0,0,0,0,0,0,7]]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holds);
        ASSERT_NE(openOn({record(kPlain, 3)}), nullptr);
        // Resumed free spins know no held cells until a spin answer brings them.
        server.queue(kSpinPath, testnet::Response::json(answer(kBoard, std::string(R"("free_count":2,"holds":)") + c.holds)));
        ASSERT_GE(until([this] { return m_scene->getSpinAPI() != nullptr; }, 200), 0);
        EXPECT_TRUE(m_scene->getHoldLayer()->getChildren().empty());
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(until([this] { return allStopped(); }), 0);
        // The next free spin pins what the answer held.
        server.queue(kSpinPath, testnet::Response::json(answer(kBoard, R"("free_count":1)")));
        ASSERT_GE(until([this] { return m_scene->getSpinAPI() != nullptr; }), 0);
        const std::vector<eng::Sprite*> bgs = spritesOf(m_scene->getHoldLayer(), "brazil_item_bg_free.png");
        const std::vector<eng::Sprite*> symbols = spritesOf(m_scene->getHoldLayer(), "brazil_item_7.png");
        ASSERT_EQ(bgs.size(), c.pinned.size());
        ASSERT_EQ(symbols.size(), c.pinned.size());
        for (size_t i = 0; i < c.pinned.size(); ++i) {
            EXPECT_EQ(m_scene->getHoldLayer()->convertToWorldSpace(symbols[i]->getPosition()), c.pinned[i]);
        }
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(until([this] { return m_scene->getColumns()[5]->isStoped(); }), 0);
        EXPECT_EQ(m_scene->getHoldLayer()->getChildren().size(), 2 * c.pinned.size()) << "until wheel 6 lands";
        ASSERT_GE(until([this] { return allStopped(); }), 0);
        h.frames(1);
        EXPECT_TRUE(m_scene->getHoldLayer()->getChildren().empty());
        h.frames(200);
    }
}

// Free spins won with held cells: they pulse on their cells, the scatter marks stand on the marked
// cells' own wheels (reel 0 row 3 on wheel 2's lower cell), the flip turns from the front and the
// first free board keeps the held cells, drawing plain symbols elsewhere.
TEST_F(BrazilTest, WonFreeSpinsPulseTheHeldCellsMarkTheirOwnCellsAndKeepTheHeldCellsOnTheEntryBoard) {
    ASSERT_NE(openOn({record(kPlain)}), nullptr);
    spinOn(answer(kBoard,
                  R"("free_count":10,"win_free_count":10,)"
                  R"("scatter_choose":[[0,0,0,1],[0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],)"
                  R"("holds":[[0,7,7,0],[0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]])",
                  true));
    ASSERT_GE(until([this] { return m_scene->chainStep() == "free spins"; }), 0);
    const std::vector<eng::Sprite*> pulses = spritesOf(m_scene->getAnimLayer(), "brazil_item_7.png");
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0]->getPosition(), wheelCell(0, 1));
    EXPECT_EQ(pulses[1]->getPosition(), wheelCell(2, 0));
    const std::vector<eng::Sprite*> marks = spritesOf(m_scene->getAnimLayer(), "brazil_item_scatter_anim_0.png");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->getPosition(), wheelCell(2, 1));
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "brazil_scatter_select_0.png"), 3);

    // The entry board: the held symbol in its two cells, 1 to 9 elsewhere, over many draws.
    eng::seedRandom(7);
    for (int draw = 0; draw < 1000; ++draw) {
        eng::RefPtr<eng::Node> shot(m_scene->createShowFreeSpinSnapShot(eng::Color3B(255, 255, 255)));
        const std::vector<std::vector<int> >& board = m_scene->getRandomColumns();
        ASSERT_EQ(board.size(), 5u);
        for (size_t reel = 0; reel < board.size(); ++reel) {
            for (size_t row = 0; row < board[reel].size(); ++row) {
                const bool held = reel == 0 && (row == 1 || row == 2);
                if (held) {
                    ASSERT_EQ(board[reel][row], 7);
                } else {
                    ASSERT_GE(board[reel][row], 1);
                    ASSERT_LE(board[reel][row], 9);
                }
            }
        }
        if (draw == 0) {
            for (eng::Sprite* s : h.findAll<eng::Sprite>(shot.get())) {
                ASSERT_GT(s->getScaleX(), 0) << "nothing mirrored";
            }
        }
    }

    // The flip turns three quarters to edge-on, then the last quarter; the wheels then stand on the
    // entry board as drawn, the held cells in place.
    m_scene->flip2FreeSpin();
    eng::Layer* flip = m_scene->getFlipLayer();
    h.frames(60);
    EXPECT_NEAR(flip->getCamera().angleZ, 270, 3);
    h.frames(1);
    for (eng::Sprite* s : h.findAll<eng::Sprite>(flip)) EXPECT_GT(s->getScaleX(), 0) << s->getResourceName();
    h.frames(29);
    EXPECT_NEAR(flip->getCamera().angleZ, 360, 1);
    const std::vector<std::vector<int> > entry = m_scene->getRandomColumns();
    ASSERT_GE(until([this] { return m_scene->spinState().status == StatusFreeSpin; }, 120), 0);
    EXPECT_EQ(shown(0), pictures({entry[0][0], 7}));
    EXPECT_EQ(shown(2), pictures({7, entry[0][3]}));
    EXPECT_EQ(shown(6), pictures(entry[4]));
}

// A winning line's cells are lifted where their wheels show them.
TEST_F(BrazilTest, ALineLiftsTheCellsOfTheWheelsThatShowThem) {
    ASSERT_NE(openOn({record(kPlain)}), nullptr);
    watchChain();
    spinOn(answer("[[1,2,3,5],[4,6,5,7],[5,8,9,1,2,3],[4,6,7,8,9,5],[2,3,4,6,7,8]]",
                  R"("win":750,"combinations":[{"win":750,"element":5,"lineIndex":7,)"
                  R"("winLine":[3,2,0,5,0],"lineChoose":[1,1,1,1,0]}])"));
    ASSERT_GE(until([this] { return m_steps.count("lines") > 0; }), 0);
    std::vector<eng::Vec2> covers;
    for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "brazil_item_bg.png")) {
        if (s->getColor() == eng::Color3B(0, 0, 0) && s->getOpacity() == 255) covers.push_back(s->getPosition());
    }
    const std::vector<eng::Vec2> cells = {wheelCell(2, 1), wheelCell(3, 0), wheelCell(4, 0), wheelCell(5, 5)};
    EXPECT_EQ(covers, cells);
    EXPECT_FALSE(m_scene->getColumns()[2]->getItemAtRow(1)->getSymbol()->isVisible());
    EXPECT_TRUE(m_scene->getColumns()[0]->getItemAtRow(1)->getSymbol()->isVisible());
}

}  // namespace
