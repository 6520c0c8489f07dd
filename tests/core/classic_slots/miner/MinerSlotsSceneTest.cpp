// Miner's board on the template: seven wheels of 132 px cells, the two left columns shown only on
// their rows 1 and 2, each of those cells a wheel of its own; what a history and a spin answer put
// on each wheel; which answers fit the board; and a spin's price on sixty lines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MinerFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "art/Sprite.h"
#include "dialog/ConnectionErrorDialog.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace miner_test;

namespace {

using MinerSlotsSceneTest = MinerTest;

std::string item(int id) {
    return id == 13   ? "miner_item_wild.png"
           : id == 14 ? "miner_item_scatter.png"
                      : "miner_item_" + std::to_string(id) + ".png";
}

// What each wheel shows of `m`, wheel by wheel from the top row: the one-cell wheels m[0][1],
// m[1][1], m[0][2] and m[1][2], then the whole of columns 2 to 4.
std::vector<std::vector<std::string> > byWheel(const std::vector<std::vector<int> >& m) {
    std::vector<std::vector<std::string> > wheels = {
        {item(m[0][1])}, {item(m[1][1])}, {item(m[0][2])}, {item(m[1][2])}};
    for (size_t column = 2; column < 5; ++column) {
        std::vector<std::string> shown;
        for (int id : m[column]) shown.push_back(item(id));
        wheels.push_back(shown);
    }
    return wheels;
}

TEST_F(MinerSlotsSceneTest, SevenWheelsStandInTheirPlacesAndShowTheHistorysBoardThroughTheWheelMap) {
    // The left columns of the history hold three rows; their row 0 has no wheel.
    const std::vector<std::vector<int> > board = {
        {1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10}, {11, 12, 13, 14}, {1, 3, 5, 7}};
    SpinData last;
    last.matrix = board;
    ASSERT_NE(openOn({last}), nullptr) << h.sceneTree();

    // Each wheel's centre and its rows, 132 px apart from the top down.
    struct Place {
        eng::Vec2 centre;
        int rows;
    };
    const Place places[] = {
        {{130, 440}, 1}, {{302, 440}, 1}, {{130, 308}, 1}, {{302, 308}, 1},
        {{490, 374}, 4}, {{658, 374}, 4}, {{826, 374}, 4},
    };
    const auto& wheels = m_scene->getColumns();
    ASSERT_EQ(wheels.size(), 7u);
    const std::vector<std::vector<std::string> > expected = byWheel(board);
    for (size_t w = 0; w < wheels.size(); ++w) {
        SCOPED_TRACE("wheel " + std::to_string(w));
        EXPECT_EQ(wheels[w]->getPosition(), places[w].centre);
        ASSERT_EQ(wheels[w]->getRows(), places[w].rows);
        ASSERT_EQ(static_cast<int>(expected[w].size()), places[w].rows);
        const float top = places[w].centre.y + 66.0f * static_cast<float>(places[w].rows - 1);
        for (int row = 0; row < places[w].rows; ++row) {
            EXPECT_EQ(wheels[w]->getItemPosition(row),
                      eng::Vec2(places[w].centre.x, top - 132.0f * static_cast<float>(row)))
                << "row " << row;
            EXPECT_EQ(shownAt(static_cast<int>(w), row), expected[w][static_cast<size_t>(row)])
                << "row " << row;
        }
    }
    // Their cells line up: the one-cell wheels' centres are rows 1 and 2 of the four-row wheels.
    EXPECT_EQ(m_scene->cellPosition(0, 1).y, m_scene->cellPosition(2, 1).y);
    EXPECT_EQ(m_scene->cellPosition(1, 2).y, m_scene->cellPosition(4, 2).y);
    EXPECT_EQ(m_scene->cellPosition(2, 0).y, 572);
    EXPECT_EQ(m_scene->cellPosition(2, 3).y, 176);

    // Sixteen cell backgrounds, one under each shown cell, none where no wheel is.
    std::vector<eng::Vec2> backgrounds;
    for (eng::Sprite* bg : m_scene->getItemBgs()) {
        EXPECT_EQ(bg->getResourceName(), "miner_item_bg.png");
        backgrounds.push_back(bg->getPosition());
    }
    ASSERT_EQ(backgrounds.size(), 16u);
    for (const eng::Vec2& at :
         {eng::Vec2(130, 440), eng::Vec2(302, 308), eng::Vec2(490, 572), eng::Vec2(826, 176)})
        EXPECT_NE(std::find(backgrounds.begin(), backgrounds.end(), at), backgrounds.end())
            << at.x << "," << at.y;
    for (const eng::Vec2& at : {eng::Vec2(130, 572), eng::Vec2(302, 176)})
        EXPECT_EQ(std::find(backgrounds.begin(), backgrounds.end(), at), backgrounds.end())
            << at.x << "," << at.y;

    eng::Node* frame = h.findByResource(art("frame.png"), m_scene->getWheelLayer());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(480, 368));
    EXPECT_EQ(frame->getZOrder(), 3);

    // A spin is 25 a line on sixty lines.
    h.tap(m_scene->getBottomBar()->getSpinButton());
    EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getValue(), 1000000 - 25 * 60);
    ASSERT_TRUE(h.settle(10.0));
    h.frames(400);
}

TEST_F(MinerSlotsSceneTest, AnAnswerLandsWhenItsLeftColumnsHoldRowsOneAndTwoAndItsOthersFourRows) {
    struct Case {
        const char* name;
        const char* matrix;
        bool lands;
    };
    const Case cases[] = {
        {"left columns of three rows", "[[1,2,3],[4,5,6],[7,8,9,10],[11,12,13,14],[1,3,5,7]]", true},
        {"every column of four rows", "[[9,2,3,4],[4,5,6,8],[7,8,9,10],[11,12,13,14],[1,3,5,7]]", true},
        {"a left column of five rows", "[[9,2,3,4,5],[4,5,6,8],[7,8,9,10],[11,12,13,14],[1,3,5,7]]", true},
        {"a left column of two rows", "[[1,2],[4,5,6],[7,8,9,10],[11,12,13,14],[1,3,5,7]]", false},
        {"column 2 of three rows", "[[1,2,3],[4,5,6],[7,8,9],[11,12,13,14],[1,3,5,7]]", false},
        {"column 4 of five rows", "[[1,2,3],[4,5,6],[7,8,9,10],[11,12,13,14],[1,3,5,7,9]]", false},
        {"four columns", "[[1,2,3],[4,5,6],[7,8,9,10],[11,12,13,14]]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openOn({}), nullptr);
        server.queue(kSpinPath, testnet::Response::json(oneRecord(c.matrix)));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        const int landed = until([this] { return allStopped() || h.find<ConnectionErrorDialog>(); });
        ASSERT_GE(landed, 0) << h.sceneTree();
        EXPECT_EQ(h.find<ConnectionErrorDialog>() == nullptr, c.lands) << h.sceneTree();
        if (c.lands) {
            Json::Value matrix;
            ASSERT_TRUE(ServerJson::parse(c.matrix, matrix));
            std::vector<std::vector<int> > board;
            for (const Json::Value& column : matrix) {
                board.emplace_back();
                for (const Json::Value& id : column) board.back().push_back(id.asInt());
            }
            const std::vector<std::vector<std::string> > expected = byWheel(board);
            for (size_t w = 0; w < expected.size(); ++w) {
                for (size_t row = 0; row < expected[w].size(); ++row)
                    EXPECT_EQ(shownAt(static_cast<int>(w), static_cast<int>(row)), expected[w][row])
                        << "wheel " << w << ", row " << row;
            }
        }
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
        m_scene.reset();
        h.frames(1);
    }
}

}  // namespace

namespace {

// The sprites under `node`, each as its picture and place.
std::vector<std::pair<std::string, eng::Vec2> > spritesUnder(eng::Node* node) {
    std::vector<std::pair<std::string, eng::Vec2> > found;
    if (!node) return found;
    for (eng::Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
            found.emplace_back(sprite->getResourceName(), sprite->getPosition());
        const auto deeper = spritesUnder(child);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

// Where `picture` stands under `node`, in drawing order.
std::vector<eng::Vec2> placesOf(eng::Node* node, const std::string& picture) {
    std::vector<eng::Vec2> places;
    for (const auto& [name, at] : spritesUnder(node)) {
        if (name == picture) places.push_back(at);
    }
    return places;
}

// Rows 0 and 3 of the left columns are in the answers but on no wheel: nothing of them is drawn,
// neither in the flip's pictures of the board nor when a line names them (symbol 9 stands only
// there). The picture seen from the back is drawn turned about the board's middle, each cell where
// the turn brings it back to its own place, though the left and right columns differ in shape.
TEST_F(MinerSlotsSceneTest, CellsNoWheelShowsAreDrawnNowhere) {
    SpinData last;
    last.matrix = {{9, 1, 2, 9}, {9, 3, 4, 9}, {5, 6, 7, 8}, {10, 11, 12, 1}, {2, 3, 4, 5}};
    ASSERT_NE(openOn({last}), nullptr) << h.sceneTree();
    const struct {
        eng::Node* (MinerSlotsScene::*shot)(const eng::Color3B&);
        std::vector<eng::Vec2> ones;  // (0, 1) and (3, 3)
    } shots[] = {
        {&MinerSlotsScene::createEnterFreeSpinSnapShot, {{130, 440}, {658, 176}}},
        // The flips turn three quarters and on: the far side is drawn as it stands too.
        {&MinerSlotsScene::createShowNormalSnapShot, {{130, 440}, {658, 176}}},
    };
    for (const auto& s : shots) {
        eng::RefPtr<eng::Node> picture((m_scene.get()->*s.shot)(eng::Color3B(255, 255, 255)));
        ASSERT_NE(picture.get(), nullptr);
        EXPECT_TRUE(placesOf(picture.get(), "miner_item_9.png").empty());
        EXPECT_EQ(placesOf(picture.get(), "miner_item_1.png"), s.ones);
    }

    // A line through row 0 of column 0 lifts its other cells only.
    server.queue(kSpinPath,
                 testnet::Response::json(
                     R"({"status":"ok","result":{"account":{"credits":998500,"is_level_up":false},)"
                     R"("data":[{"win":300,"total_win":300,"free_count":0,)"
                     R"("matrix":[[9,1,2,9],[9,3,4,9],[5,6,7,8],[10,11,12,1],[2,3,4,5]],)"
                     R"("combinations":[{"win":300,"element":5,"lineIndex":1,)"
                     R"("winLine":[0,2,0,1,1],"lineChoose":[1,1,1,0,0]}]}]}})"));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_GE(until([this] { return !placesOf(m_scene->getAnimLayer(), "miner_item_5.png").empty(); }), 0)
        << h.sceneTree();
    EXPECT_TRUE(placesOf(m_scene->getAnimLayer(), "miner_item_9.png").empty());
    EXPECT_EQ(placesOf(m_scene->getAnimLayer(), "miner_item_4.png").size(), 1u) << "column 1 row 2";
}

// A one-record answer on `board` with these members of its record, and these of its result.
std::string answerWith(const std::string& recordMembers, const std::string& resultMembers = "") {
    return R"({"status":"ok","result":{)" + resultMembers +
           R"("account":{"credits":998500,"is_level_up":false},"data":[{"win":0,"total_win":0,)" + recordMembers +
           R"("matrix":[[1,2,3],[4,5,6],[7,8,9,10],[11,12,1,2],[3,4,5,6]]}]}})";
}

// Only the four-row wheels count scatters, each those of its own column: the left columns' never
// change a stop sound or hold a wheel back, nor do scatters spread over several columns.
TEST_F(MinerSlotsSceneTest, EachFourRowWheelCountsTheScattersOfItsOwnColumnAlone) {
    struct Case {
        const char* scatters;
        size_t wheel;       // the wheel whose landing is checked
        const char* sound;  // its stop sound
        bool holdsNext;     // the next wheel waits 2 s under the suspense light
    };
    const Case cases[] = {
        {"[[0,0,0],[0,0,0],[1,1,0,0],[0,0,0,0],[0,0,0,0]]", 4, "reel_special_stop_1", true},
        {"[[0,0,0],[0,0,0],[0,0,0,0],[0,0,0,0],[0,1,1,0]]", 6, "reel_special_stop_1", false},
        {"[[0,0,0],[0,0,0],[1,0,0,0],[0,1,0,0],[0,0,1,0]]", 4, "reel_special_stop_0", false},
        {"[[0,0,0],[0,0,0],[1,0,0,0],[0,1,0,0],[0,0,1,0]]", 5, "reel_special_stop_0", false},
        {"[[0,0,0],[0,0,0],[1,0,0,0],[0,1,0,0],[0,0,1,0]]", 6, "reel_special_stop_0", false},
        {"[[0,1,0],[0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]", 0, "reel_stop", false},
        {"[[0,1,1],[0,1,1],[0,0,0,0],[0,0,0,0],[0,0,0,0]]", 3, "reel_stop", false},
        {"[[0,1,1],[0,1,1],[1,0,0,0],[0,0,0,0],[0,0,0,0]]", 4, "reel_special_stop_0", false},
        // A short list counts nothing past its end.
        {"[[0,0,0],[0,0,0],[1,1]]", 4, "reel_special_stop_1", true},
        {"[[0,0,0],[0,0,0],[1,1]]", 5, "reel_stop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scatters) + " wheel " + std::to_string(c.wheel));
        ASSERT_NE(openOn({}), nullptr);
        server.queue(kSpinPath, testnet::Response::json(answerWith(std::string(R"("scatter_matrix":)") +
                                                                   c.scatters + ",")));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(until([&] { return m_scene->getColumns()[c.wheel]->isStoped(); }), 0);
        const std::vector<std::string> files = effectFiles();
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files.back(), "sound/reel_sound/" + std::string(c.sound) + ".mp3");
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "miner_select_column_anim_0.png"), c.holdsNext ? 1 : 0);
        EXPECT_EQ(spriteCount(h.runningScene(), "miner_item_scatter_anim_0.png"), 0) << "no landing animation";
        if (c.wheel + 1 < m_scene->getColumns().size()) {
            const int next = until([&] { return m_scene->getColumns()[c.wheel + 1]->isStoped(); });
            if (c.holdsNext) {
                EXPECT_GE(next, 120);
            } else {
                EXPECT_LT(next, 60);
            }
        }
        ASSERT_GE(until([this] { return allStopped(); }), 0);
        h.frames(400);
    }
}

// The stop button, and the auto-spin button on a one-record answer, stop wheel i 0.15 s x i on.
TEST_F(MinerSlotsSceneTest, QuickStopsStepNineFramesAWheel) {
    const struct {
        const char* name;
        void (MinerSlotsScene::*press)();
    } buttons[] = {{"stop", &MinerSlotsScene::onStop}, {"auto-spin", &MinerSlotsScene::onAutoSpin}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(openOn({}), nullptr);
        server.queue(kSpinPath, testnet::Response::json(answerWith("")));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        (m_scene.get()->*b.press)();
        std::vector<int> stoppedAt(7, -1);
        for (int frame = 0; frame < 600 && !allStopped(); ++frame) {
            h.frames(1);
            for (size_t w = 0; w < 7; ++w)
                if (stoppedAt[w] < 0 && m_scene->getColumns()[w]->isStoped()) stoppedAt[w] = frame + 1;
        }
        ASSERT_TRUE(allStopped());
        // Wheel 0 was already slowing down; the one-cell wheels and the four-row ones each take as long
        // to come to rest.
        for (size_t w : {2u, 3u, 5u, 6u}) EXPECT_NEAR(stoppedAt[w] - stoppedAt[w - 1], 9, 1) << "wheel " << w;
        h.frames(400);
    }
}

TEST_F(MinerSlotsSceneTest, AHistoryOpensOnItsFirstBoardWithTheLastRecordsFreeSpinsAndWin) {
    SpinData first;
    first.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10}, {11, 12, 13, 14}, {1, 3, 5, 7}};
    SpinData last;
    last.matrix = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}};
    last.freeCount = 3;
    last.totalWin = 4321;
    ASSERT_NE(openOn({first, last}), nullptr) << h.sceneTree();
    const std::vector<std::vector<std::string> > expected = byWheel(first.matrix);
    for (size_t w = 0; w < 7; ++w)
        for (size_t row = 0; row < expected[w].size(); ++row)
            EXPECT_EQ(shownAt(static_cast<int>(w), static_cast<int>(row)), expected[w][row])
                << "wheel " << w << " row " << row;
    int free = 0;
    for (eng::Sprite* bg : m_scene->getItemBgs()) free += bg->getResourceName() == "miner_item_bg_free.png";
    EXPECT_EQ(free, 16);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 4321);
    EXPECT_EQ(m_scene->spinState().freeSpinsLeft, 3);
    const eng::Audio* audio = eng::Audio::getInstance();
    EXPECT_EQ(audio->musicFile(), art("sound/miner_free_bg.mp3"));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isMusicLooping());
}

// Twenty free spins have a number picture of their own; any other count, and more free spins,
// show the five.
TEST_F(MinerSlotsSceneTest, FreeSpinsWonShowTheTwentyOrElseTheFive) {
    const struct {
        const char* result;
        const char* record;
        const char* number;
        eng::Vec2 at;
    } cases[] = {
        {R"("win_free":true,)", R"("free_count":20,"win_free_count":20,)", "miner_free_num_20.png", {480, 480}},
        {R"("win_free":true,)", R"("free_count":7,"win_free_count":7,)", "miner_free_num_5.png", {480, 480}},
        {R"("win_free":true,)", R"("free_count":5,"win_free_count":5,)", "miner_free_num_5.png", {480, 480}},
        {R"("win_more_free":true,)", R"("free_count":25,"win_free_count":20,)", "miner_free_num_5.png",
         {480, 450}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record + std::string(c.result));
        ASSERT_NE(openOn({}), nullptr);
        server.queue(kSpinPath,
                     testnet::Response::json(answerWith(
                         std::string(R"("scatter_matrix":[[0,0,0],[0,0,0],[1,0,0,0],[0,1,0,0],[0,0,1,0]],)") +
                             R"("scatter_choose":[[0,0,0],[0,0,0],[1,0,0,0],[0,1,0,0],[0,0,1,0]],)" + c.record,
                         c.result)));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        eng::Sprite* number = nullptr;
        ASSERT_GE(until(
                      [&] {
                          number = m_scene->getFlipLayer()
                                       ? dynamic_cast<eng::Sprite*>(h.findByResource(c.number, m_scene->getFlipLayer()))
                                       : nullptr;
                          return number != nullptr;
                      },
                      1200),
                  0)
            << h.sceneTree();
        EXPECT_EQ(number->getPosition(), c.at);
        h.frames(400);
    }
}

// The collection display stands in Miner's places, the time box from the board's left edge.
TEST_F(MinerSlotsSceneTest, TheCollectionDisplayStandsInMinersPlaces) {
    ASSERT_NE(openOn({}), nullptr);
    const struct {
        const char* frame;
        std::vector<eng::Vec2> at;
    } parts[] = {
        {"miner_collection_ticket_number_bg.png", {{230, 590}, {132, 200}}},
        {"miner_collection_number_bg.png", {{230, 564}}},
    };
    for (const auto& p : parts) {
        std::vector<eng::Vec2> found;
        for (eng::Sprite* s : spritesOf(h.runningScene(), p.frame)) found.push_back(s->getPosition());
        EXPECT_EQ(found, p.at) << p.frame;
    }
    ZQButton* ticket = nullptr;
    for (ZQButton* b : h.findAll<ZQButton>(h.runningScene()))
        if (b->getPosition() == eng::Vec2(150, 577)) ticket = b;
    EXPECT_NE(ticket, nullptr) << h.sceneTree();
}

// The flips' ends put their boards on the wheels; with no records there is none, and the wheels keep
// what they show. The board the flip back restores shows no marks of the scatters that won.
TEST_F(MinerSlotsSceneTest, TheFlipsEndsWithoutRecordsKeepTheWheelsAndTheReturnShowsNoScatterMarks) {
    ASSERT_NE(openOn({}), nullptr);
    const auto everyCell = [this] {
        std::vector<std::string> shown;
        for (size_t w = 0; w < m_scene->getColumns().size(); ++w)
            for (int row = 0; row < m_scene->getColumns()[w]->getRows(); ++row)
                shown.push_back(shownAt(static_cast<int>(w), row));
        return shown;
    };
    const std::vector<std::string> before = everyCell();
    const struct {
        const char* name;
        void (MinerSlotsScene::*flip)();
    } flips[] = {{"into free spins", &MinerSlotsScene::flip2FreeSpin}, {"back", &MinerSlotsScene::flip2Normal}};
    for (const auto& f : flips) {
        (m_scene.get()->*f.flip)();
        h.frames(125);  // the 2 s flip has ended
        EXPECT_TRUE(m_scene->getWheelLayer()->isVisible()) << f.name;
        EXPECT_EQ(everyCell(), before) << f.name;
        m_scene->stopAllActions();  // no free spin follows
    }

    // A spin whose answer carries the series' trigger, its scatters chosen on columns 2 to 4.
    server.queue(kSpinPath,
                 testnet::Response::json(answerWith(
                     "", R"("history":[{"win":0,"total_win":0,"free_count":5,"win_free_count":5,)"
                         R"("matrix":[[1,2,3],[4,5,6],[14,8,9,10],[11,14,1,2],[3,4,14,6]],)"
                         R"("scatter_choose":[[0,0,0],[0,0,0],[1,0,0,0],[0,1,0,0],[0,0,1,0]]}],)")));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_GE(until([this] { return allStopped(); }), 0);
    h.frames(300);
    ASSERT_EQ(m_scene->spinState().history.size(), 1u);
    m_scene->flip2NormalEnd();
    EXPECT_EQ(shownAt(4, 0), "miner_item_scatter.png") << "the trigger's board is back";
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "miner_scatter_select_0.png"), 0);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "miner_item_scatter_anim_0.png"), 0);
    EXPECT_TRUE(m_scene->getColumns()[4]->getItemAtRow(0)->getSymbol()->isVisible());
}

// Tickets on column 1 row 2 and column 3 row 0 play on wheel 3's cell and wheel 5's top cell, fly
// from there with the cells shown again, and arrive 3 px left of the ticket button.
TEST_F(MinerSlotsSceneTest, TicketsPlayAndFlyFromTheWheelCellsTheyLandOn) {
    ASSERT_NE(openOn({}), nullptr);
    server.queue(kSpinPath,
                 testnet::Response::json(answerWith(
                     R"("collection_matrix":[[0,0,0],[0,0,1],[0,0,0,0],[1,0,0,0],[0,0,0,0]],"collection_count":2,)",
                     R"("collection":{"count":3,"max":30,"begin_time":1000,"end_time":4600,"current_time":1000,)"
                     R"("ticket":5,"is_begin":false,"is_finish":false,"time_over":false,"can_use_gem":true},)")));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    const std::vector<eng::Vec2> cells = {m_scene->getColumns()[3]->getItemPosition(0),
                                          m_scene->getColumns()[5]->getItemPosition(0)};
    ASSERT_GE(until([this] { return spriteCount(m_scene->getAnimLayer(), "miner_collection_anim_0.png") == 2; }), 0)
        << h.sceneTree();
    std::vector<eng::Vec2> playing;
    for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "miner_collection_anim_0.png"))
        playing.push_back(s->getPosition());
    EXPECT_EQ(playing, cells);
    EXPECT_FALSE(m_scene->getColumns()[3]->getItemAtRow(0)->getSymbol()->isVisible());
    EXPECT_FALSE(m_scene->getColumns()[5]->getItemAtRow(0)->getSymbol()->isVisible());

    ASSERT_GE(until([this] { return spriteCount(m_scene->getAnimLayer(), "miner_item_collection.png") == 2; }, 200),
              0);
    std::vector<eng::Vec2> flying;
    for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "miner_item_collection.png"))
        flying.push_back(s->getPosition());
    EXPECT_EQ(flying, cells);
    EXPECT_TRUE(m_scene->getColumns()[3]->getItemAtRow(0)->getSymbol()->isVisible());
    EXPECT_TRUE(m_scene->getColumns()[5]->getItemAtRow(0)->getSymbol()->isVisible());
    const eng::Vec2 at = m_scene->ticketEvent()->getTicketButton()->getPosition() + eng::Vec2(-3, 0);
    eng::Sprite* arrival = nullptr;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->ticketEvent()->getCollectionLayer()))
        if (s->getPosition() == at && s->getResourceName().empty()) arrival = s;
    ASSERT_NE(arrival, nullptr) << h.sceneTree();
    // A second on, the 18 frames of the ticket counter, 0.1 s each, once.
    const eng::RefPtr<eng::Sprite> counter(arrival);
    std::vector<std::string> expected;
    for (int i = 0; i < 18; ++i) expected.push_back("miner_collection_ticket_anim_" + std::to_string(i) + ".png");
    EXPECT_EQ(picturesUntilGone(arrival), expected);
    EXPECT_EQ(counter->getParent(), nullptr) << "gone once played";
    h.frames(600);
}

// A line through row 1 of the left columns and row 2 of the others lifts wheels 0 and 1 and row 2 of
// wheels 4 to 6; a 9 plays its frames 2 px left of and 7 px above its centre, the wild above the rest.
TEST_F(MinerSlotsSceneTest, ALineLiftsTheWheelCellsOfItsRowsAndAnimatesItsNineAndWild) {
    ASSERT_NE(openOn({}), nullptr);
    server.queue(kSpinPath,
                 testnet::Response::json(
                     R"({"status":"ok","result":{"account":{"credits":998500,"is_level_up":false},)"
                     R"("data":[{"win":300,"total_win":300,"free_count":0,)"
                     R"("matrix":[[1,9,2],[3,9,4],[5,6,9,7],[8,10,13,11],[12,1,9,2]],)"
                     R"("combinations":[{"win":300,"element":9,"lineIndex":1,)"
                     R"("winLine":[1,1,2,2,2],"lineChoose":[1,1,1,1,1]}]}]}})"));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_GE(until([this] { return spriteCount(m_scene->getAnimLayer(), "miner_item_9_anim_0.png") > 0; }), 0)
        << h.sceneTree();
    const struct {
        size_t wheel;
        int row;
    } lifted[] = {{0, 0}, {1, 0}, {4, 2}, {5, 2}, {6, 2}};
    for (const auto& c : lifted)
        EXPECT_FALSE(m_scene->getColumns()[c.wheel]->getItemAtRow(c.row)->getSymbol()->isVisible())
            << "wheel " << c.wheel;
    EXPECT_TRUE(m_scene->getColumns()[4]->getItemAtRow(1)->getSymbol()->isVisible());
    const std::vector<eng::Sprite*> nines = spritesOf(m_scene->getAnimLayer(), "miner_item_9_anim_0.png");
    EXPECT_EQ(nines.size(), 4u);
    for (eng::Sprite* anim : nines) {
        const eng::Size size = anim->getParent()->getContentSize();
        EXPECT_EQ(anim->getPosition(), eng::Vec2(size.width / 2 - 2, size.height / 2 + 7));
    }
    const std::vector<eng::Sprite*> wilds = spritesOf(m_scene->getAnimLayer(), "miner_item_wild.png");
    ASSERT_EQ(wilds.size(), 1u);
    const std::vector<eng::Sprite*> others = spritesOf(m_scene->getAnimLayer(), "miner_item_9.png");
    ASSERT_FALSE(others.empty());
    EXPECT_GT(wilds[0]->getParent()->getZOrder(), others[0]->getParent()->getZOrder()) << "the wild above the rest";

    // Each lifted cell sways its own way, 10 px on column 0 down by 5 a column: in the first half
    // second its picture moves by (-sway, 20).
    const struct {
        size_t column;
        int row;
        float sway;
    } sways[] = {{0, 1, 10}, {1, 1, 5}, {2, 2, 0}, {3, 2, -5}, {4, 2, -10}};
    std::vector<std::pair<eng::RefPtr<eng::Node>, eng::Vec2> > holders;
    for (const auto& c : sways) {
        const eng::Vec2 cell = m_scene->cellPosition(c.column, c.row);
        eng::Node* holder = nullptr;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            if (s->getParent() == m_scene->getAnimLayer() && s->getResourceName().empty() && s->getPosition() == cell)
                holder = s;
        ASSERT_NE(holder, nullptr) << "column " << c.column;
        holders.emplace_back(holder, cell + eng::Vec2(-c.sway, 20));
    }
    // The 9's and the wild's frames, one loop a second each.
    const eng::RefPtr<eng::Sprite> nine(nines[0]);
    const std::vector<eng::Sprite*> wildAnims = spritesOf(m_scene->getAnimLayer(), "miner_item_wild_anim_0.png");
    ASSERT_EQ(wildAnims.size(), 1u);
    const eng::RefPtr<eng::Sprite> wild(wildAnims[0]);
    std::set<std::string> nineFrames, wildFrames;
    int nineBack = -1, wildBack = -1;
    for (int frame = 1; frame <= 70; ++frame) {
        h.frames(1);
        if (frame == 30) {
            for (const auto& [holder, at] : holders) {
                EXPECT_NEAR(holder->getPosition().x, at.x, 0.5f);
                EXPECT_NEAR(holder->getPosition().y, at.y, 0.5f);
            }
        }
        nineFrames.insert(nine->getResourceName());
        wildFrames.insert(wild->getResourceName());
        if (nineBack < 0 && frame > 5 && nine->getResourceName() == "miner_item_9_anim_0.png") nineBack = frame;
        if (wildBack < 0 && frame > 5 && wild->getResourceName() == "miner_item_wild_anim_0.png") wildBack = frame;
    }
    EXPECT_EQ(nineFrames.size(), 23u);
    EXPECT_EQ(wildFrames.size(), 15u);
    EXPECT_NEAR(nineBack, 60, 1) << "23 frames in a second";
    EXPECT_NEAR(wildBack, 60, 1) << "15 frames in a second";
    h.frames(300);
}

}  // namespace
