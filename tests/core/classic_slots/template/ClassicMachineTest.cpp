// The machine base: a machine that reads one key of its own ("lamp") gets it through its own request
// class, from the spin answers the template takes and from the answer handed over as it is built,
// and from no other. The same machine has no ticket-collection event: the event's keys in its
// answers and its hand-over show nothing and hold nothing back, while the chain's collection step
// still counts the spin towards the advert.
#include "classic_slots/template/ClassicMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../lobby_api/LobbyTestSupport.h"
#include "africa/AfricaFixture.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/africa/AfricaTheme.h"
#include "util/ServerJson.h"

namespace {

using namespace africa_test;

// Naming itself as the second template argument makes the inherited factories build and return a
// LampAPI, which is why the last test can keep the result of createGetHistoryAPI in a RefPtr of
// this class.
class LampAPI final : public ThemedSlotsAPI<AfricaTheme, LampAPI> {
public:
    using ThemedSlotsAPI<AfricaTheme, LampAPI>::decode;

    // The base reads the answer first, then "lamp" is taken from "result", with -1 standing for a
    // missing value. The status is not looked at here, so a refused answer still gets its lamp
    // decoded; keeping it from the machine is left to the template.
    void decode(const Json::Value& answer) override {
        ThemedSlotsAPI<AfricaTheme, LampAPI>::decode(answer);
        m_lamp = ServerJson::getInt(ServerJson::member(answer, "result"), "lamp", -1);
    }
    int lamp() const { return m_lamp; }

private:
    // The constructor and destructor are private, so a test cannot put a LampAPI on the stack or
    // delete one itself; the befriended base creates it.
    friend class ThemedSlotsAPI<AfricaTheme, LampAPI>;
    LampAPI() = default;
    ~LampAPI() override = default;

    int m_lamp = -1;
};

// Records what the template hands over instead of acting on it, so the tests can tell a withheld
// answer (an empty list) from one without the key (-1).
class LampMachine final : public ClassicMachine<LampMachine, LampAPI> {
public:
    // Each lamp taken, and whether the board stood yet when it was.
    std::vector<int> lamps;
    // Grows together with lamps: entry i of both belongs to the same answer.
    std::vector<bool> boardBuilt;

protected:
    void onAnswerTaken(const LampAPI& answer) override {
        lamps.push_back(answer.lamp());
        // No columns yet means the answer came while the machine was still being built.
        boardBuilt.push_back(!getColumns().empty());
    }

private:
    friend class eng::Creation;
    LampMachine() = default;
};

const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]";

// The data and lamp arguments are spliced in as raw JSON, not quoted: "null" becomes a JSON null
// and "4" a number. The maintenance time is present whatever the status, so the status alone tells
// the cases apart.
std::string answerWith(const std::string& status, const std::string& data, const std::string& lamp = "4") {
    return R"({"status":")" + status + R"(","maintance_time":60,"result":{"lamp":)" + lamp +
           R"(,"account":{"credits":999250,"is_level_up":false},"data":)" + data + "}}";
}
// Wraps the board in an array of one record with no win. The matrix is raw JSON too, which lets a
// case pass a board with a reel missing.
std::string oneRecord(const char* matrix = kBoard) {
    return R"([{"win":0,"total_win":0,"matrix":)" + std::string(matrix) + "}]";
}

class ClassicMachineTest : public AfricaTest {
protected:
    // m_lamp holds a reference, so the returned pointer stays valid after the scene is replaced,
    // until the next call opens another machine.
    LampMachine* openLamp(const SlotsSceneData& data) {
        eng::Scene* scene = LampMachine::scene(data, africa);
        EXPECT_NE(scene, nullptr);
        show(scene);
        h.frames(1);
        m_lamp = h.find<LampMachine>();
        return m_lamp.get();
    }
    // A saved board of five reels by three rows, which fits the machine, and no answer. Tests that
    // need a hand-over set data.answer themselves.
    static SlotsSceneData plainHistory() {
        SlotsSceneData data;
        SpinData record;
        record.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
        data.spinDatas = {record};
        return data;
    }

    eng::RefPtr<LampMachine> m_lamp;
};

TEST_F(ClassicMachineTest, ASpinAnswerReachesTheMachineAsItsOwnRequestOnlyWhenTheTemplateTakesIt) {
    struct Case {
        const char* name;
        std::string answer;
        std::vector<int> taken;
        bool lands;
    };
    // The refused answers carry lamp 4 as well, so an empty list there shows that the template
    // held the answer back, not that the key was absent.
    const Case cases[] = {
        {"taken", answerWith("ok", oneRecord()), {4}, true},
        {"taken without the key", answerWith("ok", oneRecord(), "null"), {-1}, true},
        {"refused by the server", answerWith("error", oneRecord()), {}, false},
        {"maintenance", answerWith("maintance", oneRecord()), {}, false},
        {"no record", answerWith("ok", "[]"), {}, false},
        {"a board of another shape",
         answerWith("ok", oneRecord("[[1,2,3],[4,5,6],[7,8,9],[1,2,3]]")),
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LampMachine* machine = openLamp(plainHistory());
        ASSERT_NE(machine, nullptr);
        EXPECT_TRUE(machine->lamps.empty()) << "a hand-over without an answer hands nothing";
        server.queue(kSpinPath, testnet::Response::json(c.answer));
        h.tap(machine->getBottomBar()->getSpinButton());
        ASSERT_TRUE(answered());
        EXPECT_EQ(machine->lamps, c.taken);
        // During a spin the columns already stand, the opposite of the hand-over in the next test.
        for (bool built : machine->boardBuilt) EXPECT_TRUE(built);
        bool landed = false;
        // The loop serves both outcomes: a taken answer ends it once the last column stops, while
        // a refused one must run through all 600 frames with that column still rolling.
        for (int n = 0; n < 600 && !landed; ++n) {
            h.frames(1);
            landed = machine->getColumns().back()->isStoped();
        }
        EXPECT_EQ(landed, c.lands) << "the reels stop only on an answer the template took";
        // An empty scene takes the machine's place, so the next case starts from a new one with
        // empty lists.
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

TEST_F(ClassicMachineTest, TheHandedOverAnswerIsTakenBeforeTheBoardIsBuiltWhenItIsTheMachinesOwn) {
    struct Case {
        const char* name;
        bool own;
        bool boardFits;
        std::vector<int> taken;
        bool logged;
    };
    const Case cases[] = {
        {"its own history", true, true, {7}, false},
        {"its own, but the saved board is dropped", true, false, {}, false},
        {"another machine's", false, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().clear();
        SlotsSceneData data = plainHistory();
        // Dropping one reel leaves four, so the saved board no longer fits. The answer decoded
        // below still has five, which shows that the hand-over depends on the saved board and not
        // on the answer's own.
        if (!c.boardFits) data.spinDatas.back().matrix.pop_back();
        // Held by the base the two request classes share, as in the scene data, so the machine
        // itself has to find out whether the answer is a LampAPI.
        ClassicSlotsBasicAPI* answer = nullptr;
        if (c.own) {
            answer = LampAPI::createGetHistoryAPI(nullptr, africa);
        } else {
            answer = AfricaAPI::createGetHistoryAPI(nullptr, africa);
        }
        // Both classes decode the same text with lamp 7; what differs for the foreign case is the
        // type of the object, not its content.
        answer->decodeText(answerWith("ok", oneRecord(), "7"));
        data.answer = answer;
        LampMachine* machine = openLamp(data);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->lamps, c.taken);
        // The hand-over happens before the columns exist, so an onAnswerTaken override must not
        // rely on the board here.
        for (bool built : machine->boardBuilt) EXPECT_FALSE(built);
        // The log line is expected for the foreign answer alone; an own answer that goes with a
        // dropped board is passed over without it.
        EXPECT_EQ(h.log().count("the handed-over answer is another machine's"), c.logged ? 1u : 0u);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

TEST_F(ClassicMachineTest, AMachineWithoutTheTicketEventShowsNoneOfItAndStillCountsItsSpinsForTheAdvert) {
    // Every Africa sprite of the event (display, dialogs, tickets on their cells) is named so.
    const auto eventSprites = [this] {
        int n = 0;
        // rfind with position 0 can match at the start only, so this counts names beginning with
        // the prefix and not those containing it further on.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(h.runningScene()))
            n += s->getResourceName().rfind("africa_collection_", 0) == 0;
        return n;
    };
    // The opening a ticket machine holds back behind the use-gems dialog.
    eng::RefPtr<LampAPI> history(LampAPI::createGetHistoryAPI(nullptr, africa));
    history->decodeText(lobby_api_test::mutated(file("history_africa_collection"), [](Json::Value& v) {
        v["result"]["collection"]["time_over"] = true;
        v["result"]["collection"]["can_use_gem"] = true;
    }));
    // Without this check the test could pass for the wrong reason: a history that failed to decode
    // would show no event either.
    ASSERT_TRUE(history->isDecoded && history->m_haveCollectionInfo);
    SlotsSceneData data;
    data.spinDatas = history->m_spinDatas;
    data.haveCollectionInfo = true;
    data.collectionInfo = history->m_collectionInfo;
    data.answer = history.get();
    LampMachine* machine = openLamp(data);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->ticketEvent(), nullptr);
    // Gives an opening dialog time to appear before its absence is checked.
    h.frames(60);
    EXPECT_TRUE(machine->getBottomBar()->getSpinButton()->isEnabled()) << "nothing holds the play back";
    EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);
    EXPECT_EQ(eventSprites(), 0);

    // With an interval of 1 a single counted spin is enough for the advert, so it can be expected
    // after every answer in the loop below.
    dc()->applovin_interval = 1;
    std::vector<std::string> steps;
    machine->watchSteps([&](const std::string& list, const std::string& step) {
        if (list == "chain") steps.push_back(step);
    });
    // Answers that start the event, land tickets, run its time out and finish it.
    for (const char* answer : {"spin_africa_collection_begin", "spin_africa_collection_tickets",
                               "spin_africa_collection_time_over", "spin_africa_collection_finish"}) {
        SCOPED_TRACE(answer);
        steps.clear();
        h.log().clear();
        // The counter runs on from spin to spin, so each round compares with the value read just
        // before its own tap.
        const std::int64_t spins = h.settings().getIntegerForKey("spin_count");
        // A level-up would hold the chain behind its dialog.
        server.queue(kSpinPath,
                     testnet::Response::json(lobby_api_test::mutated(file(answer), [](Json::Value& v) {
                         v["result"]["account"]["is_level_up"] = false;
                     })));
        h.tap(machine->getBottomBar()->getSpinButton());
        ASSERT_TRUE(answered());
        bool done = false;
        for (int n = 0; n < 900 && !done; ++n) {
            h.frames(1);
            // Both conditions are needed: no chain step is running while the reels still roll, so
            // an empty step alone could end the wait too early.
            done = machine->getBottomBar()->getSpinButton()->isEnabled() && machine->chainStep().empty();
        }
        ASSERT_TRUE(done) << "the chain ran to its end";
        // The whole list is compared, so a step that is skipped, repeated or out of order fails.
        // "collection" is still among them although the machine has no ticket event.
        EXPECT_EQ(steps, (std::vector<std::string>{"landing", "collection", "level-up", "five of a kind",
                                                   "big win", "free spins", "lines"}));
        EXPECT_EQ(h.settings().getIntegerForKey("spin_count"), spins + 1);
        EXPECT_TRUE(h.log().contains("jni:showAppLovin"));
        EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);
        EXPECT_EQ(eventSprites(), 0);
    }
    // The watcher refers to the local steps vector, while m_lamp keeps the machine alive beyond
    // this function, so it is removed before the vector goes.
    machine->watchSteps(nullptr);
}

}  // namespace
