// The demo lobby server's machines, started as a process and talked to through the game's own
// requests and decoders: the signed player information a machine asks for first, the history it
// opens on, spins that cost the bet on every line and pay what the board shows, the same boards
// again from the same seed, Africa's scatter marks, win sizes and level-ups, balances past 32 bits,
// the bets and tokens it refuses, and the double-up game on the last win.
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "DemoProcess.h"
#include "SlotsTestSupport.h"
#include "classic_slots/records/CollectionBuyTimeAPI.h"
#include "classic_slots/double_up/DoubleAPI.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "lobby_api/LoginAPI.h"
#include "util/RequestSigner.h"
#include "util/ServerAddress.h"

using namespace lobby_api_test;
using namespace slotstest;

namespace {

#ifdef QH_DEMO_SERVER

using Grid = std::vector<std::vector<int> >;

constexpr const char* kSecret = "DemoMach1nesSecretForTheTest0007";
constexpr int kAfricaLines = 40;
constexpr int kWild = 10;
constexpr int kScatter = 11;
constexpr int kTicket = 100;

// The answer body and HTTP status of a plain request through the game's request layer.
struct Plain : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest* request) override {
        status = request->getResponseStatusCode();
        body = request->getResponseString();
    }
    void requestFailed(ZQHTTPRequest*) override { status = -1; }
    long status = 0;
    std::string body;
};

class DemoServerMachinesTest : public ::testing::Test, protected FreshState {
protected:
    DemoServerMachinesTest() {
        dc()->resetForTest();
        HttpSettings::setCaBundlePath(testnet::caFile());
    }
    ~DemoServerMachinesTest() override {
        EXPECT_TRUE(h.settle(10));
        HttpSettings::setCaBundlePath("");
        eng::LogCapture quiet;
        static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // forgets what the test loaded
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // A server of its own with `seed` (and `more` arguments), the app's settings pointed at it, a
    // fresh player state; its root, empty on failure.
    std::string start(int seed, std::vector<std::string> more = {}) {
        const std::string log = dir.file("demo" + std::to_string(m_demos.size()) + ".log");
        more.insert(more.begin(), {"--seed", std::to_string(seed)});
        // The base game's arithmetic: every spin paid, unless the test plays free spins.
        if (!m_freeSpins) more.push_back("--no-free-spins");
        m_demos.push_back(std::make_unique<testing_support::DemoProcess>(
            QH_DEMO_SERVER, log, std::vector<std::string>{std::string("QH_SIGNING_SECRET=") + kSecret},
            more));
        const std::string root = m_demos.back()->listeningRoot(std::chrono::seconds(20));
        if (root.empty()) return root;
        const std::string path = dir.file("app.json");
        std::ofstream(path) << "{\"lobby_root\": \"" << root << "\", \"signing_secret\": \"" << kSecret
                            << "\"}";
        eng::LogCapture quiet;
        EXPECT_TRUE(Singleton<AppConfig>::getInstance()->load(path));
        dc()->resetForTest();
        return root;
    }

    // A guest logged in and the machine list decoded, Africa's record kept.
    bool logIn() {
        Caller login, lobby;
        if (!send(LoginAPI::createGuest(&login), login) || !login.decoded) return false;
        if (!send(RLM_API::GetClassicSlotsListAPI::create(&lobby), lobby) || !lobby.decoded) return false;
        if (dc()->gameMaps.size() < 7) return false;
        africa = dc()->gameMaps[6];
        return africa.gameId == 7;
    }

    bool send(ZQHTTPRequest* request, Caller& caller) {
        if (!request) return false;
        request->start();
        return h.settle(10) && caller.events == std::vector<std::string>{"finished"};
    }

    // The player information of the logged-in player for game `gameId`, signed as the game signs it
    // (the values percent-encoded in the address, signed raw).
    Plain playerInfo(const std::string& playerId, int gameId, const std::string& key) {
        const std::string address = ServerAddress::lobby("player/playerinfo")
                                        .field("playerId", playerId)
                                        .field("gameId", std::to_string(gameId))
                                        .field("key", key)
                                        .str();
        Plain answer;
        ZQHTTPRequest* request =
            ZQHTTPRequest::createWithUrl(&answer, address.c_str(), ZQHTTPRequest::kMethodGet);
        EXPECT_NE(request, nullptr);
        if (!request) return answer;
        request->start();
        EXPECT_TRUE(h.settle(10));
        return answer;
    }
    static std::string signedKey(const std::string& playerId, int gameId) {
        return RequestSigner::sign(RequestSigner::playerInfoList(playerId, gameId));
    }

    eng::RefPtr<TestSlotsAPI> spin(int bet) {
        Caller caller;
        eng::RefPtr<TestSlotsAPI> request(TestSlotsAPI::createSpinAPI(&caller, africa, bet));
        EXPECT_TRUE(request && send(request.get(), caller)) << "bet " << bet;
        return request;
    }
    eng::RefPtr<TestSlotsAPI> history() {
        Caller caller;
        eng::RefPtr<TestSlotsAPI> request(TestSlotsAPI::createGetHistoryAPI(&caller, africa));
        EXPECT_TRUE(request && send(request.get(), caller));
        return request;
    }

    // Ten spins of 25 a line, each checked against the balance before it; their boards.
    std::vector<Grid> tenSpins() {
        std::vector<Grid> boards;
        std::int64_t balance = dc()->getCoin();
        std::int64_t experience = dc()->experience;
        std::int64_t goal = dc()->level_max_xp;
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("spin " + std::to_string(i + 1));
            eng::RefPtr<TestSlotsAPI> s = spin(25);
            if (!s) return boards;
            EXPECT_TRUE(s->isDecoded);
            if (s->m_spinDatas.size() != 1u) {
                ADD_FAILURE() << "one record a spin, not " << s->m_spinDatas.size();
                return boards;
            }
            const SpinData& record = s->m_spinDatas[0];
            EXPECT_TRUE(wellFormed(record));
            // A level reached brings its bonus, and the experience past the goal carries over.
            const std::int64_t bonus = dc()->level_up ? dc()->leveled_up_bonus : 0;
            EXPECT_EQ(dc()->getCoin(), balance - 25 * kAfricaLines + record.win + bonus);
            EXPECT_EQ(dc()->experience, experience + 25 * kAfricaLines - (dc()->level_up ? goal : 0));
            EXPECT_EQ(s->m_betIndex, 0) << "the answer's bet is 25, the first of the list";
            EXPECT_EQ(dc()->denominations, (std::vector<int>{25, 50, 100, 250, 500}));
            balance = dc()->getCoin();
            experience = dc()->experience;
            goal = dc()->level_max_xp;
            boards.push_back(record.matrix);
            m_last = record;
        }
        return boards;
    }

    // Africa's board of five reels of three, and wins that the board holds: each line's cells are
    // its symbol or the wild for as many reels from the left as it says, and they add up.
    static ::testing::AssertionResult wellFormed(const SpinData& record) {
        if (record.matrix.size() != 5u)
            return ::testing::AssertionFailure() << "reels: " << record.matrix.size();
        for (size_t r = 0; r < record.matrix.size(); ++r) {
            const auto& reel = record.matrix[r];
            if (reel.size() != 3u) return ::testing::AssertionFailure() << "rows: " << reel.size();
            for (size_t row = 0; row < reel.size(); ++row) {
                const int id = reel[row];
                // The collection event's ticket stands where its grid marks it, and only there.
                const bool marked = r < record.collectionMatrix.size() &&
                                    row < record.collectionMatrix[r].size() &&
                                    record.collectionMatrix[r][row] == 1;
                if (marked != (id == kTicket)) return ::testing::AssertionFailure() << "ticket mark at " << r;
                if (!marked && (id < 1 || id > 11)) return ::testing::AssertionFailure() << "symbol " << id;
            }
        }
        std::int64_t total = 0;
        std::set<int> lines;
        for (const Combination& c : record.combinations) {
            if (c.win <= 0 || c.winLine.size() != 5u || c.lineChoose.size() != 5u || c.lineNumber < 1 ||
                c.lineNumber > kAfricaLines || !lines.insert(c.lineNumber).second)
                return ::testing::AssertionFailure() << "line " << c.lineNumber;
            int alike = 0;
            for (size_t reel = 0; reel < 5; ++reel) {
                const int id = record.matrix[reel][static_cast<size_t>(c.winLine[reel])];
                const bool counts = c.lineChoose[reel] == 1;
                if (counts && static_cast<int>(reel) != alike)
                    return ::testing::AssertionFailure() << "line " << c.lineNumber << " skips a reel";
                if (counts && id != c.element && id != kWild)
                    return ::testing::AssertionFailure() << "line " << c.lineNumber << " holds " << id;
                alike += counts;
            }
            if (alike < 3) return ::testing::AssertionFailure() << "line " << c.lineNumber << " of " << alike;
            total += c.win;
        }
        if (total != record.win) return ::testing::AssertionFailure() << total << " against " << record.win;
        return ::testing::AssertionSuccess();
    }

    testing_support::TempDir dir;
    testing_support::Harness h;
    std::vector<std::unique_ptr<testing_support::DemoProcess> > m_demos;
    GameInfo africa;
    SpinData m_last;
    bool m_freeSpins = false;
};

TEST_F(DemoServerMachinesTest, AMachineOpensSpinsAtItsLinesCostAndReopensOnItsLastSpin) {
    const std::string root = start(7);
    ASSERT_FALSE(root.empty()) << "the server did not print its address";
    ASSERT_TRUE(logIn());
    EXPECT_EQ(africa.gameUrl, root + "games/africa");
    const std::int64_t loginCoins = dc()->getCoin();
    ASSERT_GT(loginCoins, 25 * kAfricaLines * 20);

    // The player information, signed over the raw values.
    const Plain info = playerInfo(dc()->playerId, 7, signedKey(dc()->playerId, 7));
    EXPECT_EQ(info.status, 200);
    const Json::Value answer = parse(info.body);
    EXPECT_EQ(answer["status"].asString(), "ok") << info.body;
    EXPECT_EQ(answer["credits"].asInt64(), loginCoins);
    EXPECT_EQ(answer["level"].asInt(), dc()->level);
    EXPECT_EQ(answer["experience"].asInt64(), dc()->experience);
    EXPECT_EQ(answer["level_max_xp"].asInt64(), dc()->level_max_xp);
    EXPECT_EQ(compact(answer["denominations"]), "[25,50,100,250,500]");

    // A machine played for the first time has no saved spin.
    eng::RefPtr<TestSlotsAPI> first = history();
    ASSERT_TRUE(first && first->isDecoded);
    EXPECT_TRUE(first->m_spinDatas.empty());
    EXPECT_EQ(dc()->getCoin(), loginCoins) << "the history's account keeps the balance";

    const std::vector<Grid> boards = tenSpins();
    ASSERT_EQ(boards.size(), 10u);
    EXPECT_GT(std::set<Grid>(boards.begin(), boards.end()).size(), 1u) << "the boards are drawn";
    const std::int64_t afterSpins = dc()->getCoin();

    // Reopened, the machine gets its last spin back, and the bet it was played at.
    dc()->defaultBetIndex = 3;
    eng::RefPtr<TestSlotsAPI> reopened = history();
    ASSERT_TRUE(reopened && reopened->isDecoded);
    ASSERT_EQ(reopened->m_spinDatas.size(), 1u);
    EXPECT_EQ(reopened->m_spinDatas[0].matrix, m_last.matrix);
    EXPECT_EQ(reopened->m_spinDatas[0].win, m_last.win);
    EXPECT_EQ(reopened->m_spinDatas[0].combinations.size(), m_last.combinations.size());
    EXPECT_EQ(dc()->defaultBetIndex, 0);
    EXPECT_EQ(dc()->getCoin(), afterSpins);

    // The same requests to a server of the same seed see the same boards; another seed, others.
    ASSERT_FALSE(start(7).empty());
    ASSERT_TRUE(logIn());
    EXPECT_EQ(tenSpins(), boards);
    ASSERT_FALSE(start(8).empty());
    ASSERT_TRUE(logIn());
    EXPECT_NE(tenSpins(), boards);
}

TEST_F(DemoServerMachinesTest, RefusesAnUnlistedBetAnUnknownTokenACostAboveTheBalanceAndABadKey) {
    ASSERT_FALSE(start(7).empty());
    ASSERT_TRUE(logIn());
    const std::int64_t coins = dc()->getCoin();
    const std::string token = dc()->token;

    struct Case {
        const char* what;
        int bet;
        std::string token;
    };
    for (const Case& c : {Case{"a bet not in the list", 30, token}, Case{"a bet of 0", 0, token},
                          Case{"a token no player has", 25, "not-a-token"}}) {
        SCOPED_TRACE(c.what);
        dc()->token = c.token;
        eng::RefPtr<TestSlotsAPI> refused = spin(c.bet);
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->isDecoded) << "an \"error\" status";
        EXPECT_EQ(dc()->getCoin(), coins);
    }
    dc()->token = "not-a-token";
    eng::RefPtr<TestSlotsAPI> noHistory = history();
    ASSERT_TRUE(noHistory);
    EXPECT_FALSE(noHistory->isDecoded);
    // The refusals cost nothing; a spin at another bet is answered with that bet.
    dc()->token = token;
    eng::RefPtr<TestSlotsAPI> hundred = spin(100);
    ASSERT_TRUE(hundred && hundred->isDecoded && hundred->m_spinDatas.size() == 1u);
    EXPECT_EQ(hundred->m_betIndex, 2);
    EXPECT_EQ(dc()->getCoin(), coins - 100 * kAfricaLines + hundred->m_spinDatas[0].win);

    // A spin costing more than the balance: a player who starts with 1,000 coins can pay one spin
    // of 25 on 40 lines (all of it), then no more than the spin won.
    ASSERT_FALSE(start(7, {"--coins", "1000"}).empty());
    ASSERT_TRUE(logIn());
    ASSERT_EQ(dc()->getCoin(), 1000);
    eng::RefPtr<TestSlotsAPI> all = spin(25);
    ASSERT_TRUE(all && all->isDecoded && all->m_spinDatas.size() == 1u);
    const std::int64_t left = dc()->getCoin();
    ASSERT_EQ(left, all->m_spinDatas[0].win);
    int tooMuch = 0;
    for (int bet : {25, 50, 100, 250, 500}) {
        if (tooMuch == 0 && static_cast<std::int64_t>(bet) * kAfricaLines > left) tooMuch = bet;
    }
    ASSERT_NE(tooMuch, 0) << "the first spin won " << left;
    eng::RefPtr<TestSlotsAPI> refused = spin(tooMuch);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->isDecoded) << "bet " << tooMuch << " with " << left << " coins";
    EXPECT_EQ(dc()->getCoin(), left);

    // Player information: the key must be the secret's signature of the raw values.
    const std::string id = dc()->playerId;
    struct Signed {
        const char* what;
        std::string playerId;
        std::string key;
        long status;
        const char* answer;
    };
    for (const Signed& c : {
             Signed{"signed right", id, signedKey(id, 7), 200, "ok"},
             Signed{"signed for another game", id, signedKey(id, 4), 403, "error"},
             Signed{"signed with another secret", id,
                    RequestSigner::signWithSecret("WrongWrongWrongWrongWrongWrong12",
                                                  RequestSigner::playerInfoList(id, 7)),
                    403, "error"},
             Signed{"no key", id, "", 403, "error"},
             // Signed right over the raw id, sent percent-encoded: the signature holds, the player
             // does not exist.
             Signed{"an id of no player", "p+1&x", signedKey("p+1&x", 7), 200, "error"},
         }) {
        SCOPED_TRACE(c.what);
        const Plain answer = playerInfo(c.playerId, 7, c.key);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(parse(answer.body)["status"].asString(), c.answer) << answer.body;
    }
}

// Africa's answers beyond the board: its scatters marked cell by cell, each line counted as far as
// the board carries it, the win sizes the win reached as shares of the total bet, and a level-up now
// and then whose bonus the credits hold; over many spins the features all show.
TEST_F(DemoServerMachinesTest, AfricaMarksItsScattersNamesTheWinSizesAndLevelsUpNowAndThen) {
    ASSERT_FALSE(start(11).empty());
    ASSERT_TRUE(logIn());
    constexpr std::int64_t kTotalBet = 25 * kAfricaLines;
    // Tiny to high, then big to mega: 0.1, 1, 2 and 3 times the total bet, then 5, 10 and 20 times.
    const std::vector<std::int64_t> small = {kTotalBet / 10, kTotalBet, 2 * kTotalBet, 3 * kTotalBet};
    const std::vector<std::int64_t> big = {5 * kTotalBet, 10 * kTotalBet, 20 * kTotalBet};
    auto reached = [](const std::vector<std::int64_t>& steps, std::int64_t win) {
        std::vector<int> out;
        for (std::int64_t step : steps) {
            if (win > 0 && win >= step) out.push_back(static_cast<int>(step));
        }
        return out;
    };

    int fives = 0, wildLines = 0, bigWins = 0, levelUps = 0, scatters = 0;
    SpinData last;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("spin " + std::to_string(i + 1));
        const std::int64_t balance = dc()->getCoin();
        const std::int64_t experience = dc()->experience;
        const std::int64_t goal = dc()->level_max_xp;
        const int level = dc()->level;
        eng::RefPtr<TestSlotsAPI> s = spin(25);
        ASSERT_TRUE(s && s->isDecoded && s->m_spinDatas.size() == 1u);
        const SpinData& record = s->m_spinDatas[0];
        ASSERT_TRUE(wellFormed(record));

        // 1 where the board shows the scatter, 0 elsewhere.
        ASSERT_EQ(record.scatterMatrix.size(), 5u);
        for (size_t reel = 0; reel < 5; ++reel) {
            ASSERT_EQ(record.scatterMatrix[reel].size(), 3u);
            for (size_t row = 0; row < 3; ++row) {
                const bool scatter = record.matrix[reel][row] == kScatter;
                EXPECT_EQ(record.scatterMatrix[reel][row], scatter ? 1 : 0) << reel << "," << row;
                scatters += scatter;
            }
        }
        // A line runs as far as its symbol or the wild go on, never on the scatter.
        for (const Combination& c : record.combinations) {
            EXPECT_NE(c.element, kScatter);
            EXPECT_NE(c.element, kWild) << "a line of wilds pays as a symbol";
            int alike = 0;
            while (alike < 5 && c.lineChoose[static_cast<size_t>(alike)] == 1) ++alike;
            if (alike < 5) {
                const int next =
                    record.matrix[static_cast<size_t>(alike)][static_cast<size_t>(c.winLine[alike])];
                EXPECT_TRUE(next != c.element && next != kWild) << "line " << c.lineNumber << " stops early";
            }
            for (int reel = 0; reel < alike; ++reel)
                wildLines +=
                    record.matrix[static_cast<size_t>(reel)][static_cast<size_t>(c.winLine[reel])] == kWild;
        }
        fives +=
            std::any_of(record.combinations.begin(), record.combinations.end(), [](const Combination& c) {
                return std::count(c.lineChoose.begin(), c.lineChoose.end(), 1) == 5;
            });

        EXPECT_EQ(s->m_winTypes, reached(small, record.win)) << "win " << record.win;
        EXPECT_EQ(s->m_bigWinTypes, reached(big, record.win)) << "win " << record.win;
        bigWins += !s->m_bigWinTypes.empty();

        // The level goes up when the spin's experience reaches the goal; the rest carries over and
        // the bonus is in the credits.
        std::int64_t bonus = 0;
        if (dc()->level_up) {
            ++levelUps;
            EXPECT_EQ(dc()->level, level + 1);
            EXPECT_EQ(dc()->experience, experience + kTotalBet - goal);
            EXPECT_GT(dc()->level_max_xp, goal);
            EXPECT_EQ(dc()->leveled_up_bonus, 1000 * dc()->level);
            bonus = dc()->leveled_up_bonus;
        } else {
            EXPECT_EQ(dc()->level, level);
            EXPECT_EQ(dc()->experience, experience + kTotalBet);
            EXPECT_LT(dc()->experience, goal);
        }
        EXPECT_EQ(dc()->getCoin(), balance - kTotalBet + record.win + bonus);
        last = record;
    }
    EXPECT_GT(fives, 0);
    EXPECT_GT(wildLines, 0);
    EXPECT_GT(bigWins, 0);
    EXPECT_GT(levelUps, 1);
    EXPECT_GT(scatters, 0);

    // The history is the last Africa record, its scatter marks with it.
    eng::RefPtr<TestSlotsAPI> reopened = history();
    ASSERT_TRUE(reopened && reopened->isDecoded && reopened->m_spinDatas.size() == 1u);
    EXPECT_EQ(reopened->m_spinDatas[0].matrix, last.matrix);
    EXPECT_EQ(reopened->m_spinDatas[0].scatterMatrix, last.scatterMatrix);
    EXPECT_FALSE(dc()->level_up) << "the history levels nobody up";
}

// Balances past 32 bits travel whole both ways.
TEST_F(DemoServerMachinesTest, CreditsAbove32BitsAreChargedAndPaidWhole) {
    constexpr std::int64_t kCoins = 5000000000;  // past 2^32
    ASSERT_FALSE(start(7, {"--coins", std::to_string(kCoins)}).empty());
    ASSERT_TRUE(logIn());
    ASSERT_EQ(dc()->getCoin(), kCoins);
    std::int64_t balance = kCoins;
    for (int bet : {500, 25}) {
        SCOPED_TRACE("bet " + std::to_string(bet));
        eng::RefPtr<TestSlotsAPI> s = spin(bet);
        ASSERT_TRUE(s && s->isDecoded && s->m_spinDatas.size() == 1u);
        const std::int64_t bonus = dc()->level_up ? dc()->leveled_up_bonus : 0;
        balance += s->m_spinDatas[0].win + bonus - static_cast<std::int64_t>(bet) * kAfricaLines;
        EXPECT_EQ(dc()->getCoin(), balance);
    }
    eng::RefPtr<TestSlotsAPI> reopened = history();
    ASSERT_TRUE(reopened && reopened->isDecoded);
    EXPECT_EQ(dc()->getCoin(), balance);
}

TEST_F(DemoServerMachinesTest, TheDoubleUpGamePlaysOnTheLastWinMovesTheCreditsAndEnds) {
    ASSERT_FALSE(start(23).empty());
    ASSERT_TRUE(logIn());
    auto turn = [&](const GameInfo& machine, int type, bool usegem) {
        Caller caller;
        eng::RefPtr<DoubleAPI> request(DoubleAPI::create(&caller, machine, type, 0, usegem));
        EXPECT_TRUE(request && send(request.get(), caller));
        return request;
    };
    // No spin yet: nothing to double.
    EXPECT_FALSE(turn(africa, 5, false)->isDecoded);

    int games = 0, retries = 0;
    for (int n = 0; n < 400 && (games < 12 || retries < 1); ++n) {
        eng::RefPtr<TestSlotsAPI> s = spin(25);
        ASSERT_TRUE(s && s->isDecoded && s->m_spinDatas.size() == 1u);
        std::int64_t stake = s->m_spinDatas[0].win;
        if (stake < 1) {
            EXPECT_FALSE(turn(africa, 6, false)->isDecoded) << "a spin without a win";
            continue;
        }
        SCOPED_TRACE("game " + std::to_string(++games));
        int turns = 0;
        for (bool open = true; open;) {
            const int type = 1 + (turns + games) % 6;
            std::int64_t credits = dc()->getCoin();
            eng::RefPtr<DoubleAPI> t = turn(africa, type, false);
            ASSERT_TRUE(t->isDecoded);
            ++turns;
            ASSERT_GE(t->suit, 1);
            ASSERT_LE(t->suit, 4);
            const bool red = t->suit == 2 || t->suit == 4;
            const bool right = type <= 4 ? t->suit == type : (type == 5) == red;
            EXPECT_EQ(t->win, right ? stake * (type <= 4 ? 4 : 2) : 0);
            EXPECT_EQ(dc()->getCoin(), credits + t->win - stake);
            EXPECT_EQ(t->canDouble, t->win >= 1 && turns < 5 ? 1 : 0);
            if (t->win < 1) {
                EXPECT_EQ(t->cost, 10);
                EXPECT_EQ(t->canUseGem, dc()->getGem() >= 10 ? 1 : 0);
                if (t->canUseGem) {
                    // The lost stake comes back and the turn is played again on a new card.
                    const std::int64_t gems = dc()->getGem();
                    credits = dc()->getCoin();
                    eng::RefPtr<DoubleAPI> again = turn(africa, 0, true);
                    ASSERT_TRUE(again->isDecoded);
                    ++retries;
                    EXPECT_EQ(dc()->getGem(), gems - 10);
                    EXPECT_EQ(dc()->getCoin(), credits + again->win);
                    stake = again->win;
                    open = again->canDouble || again->canUseGem;
                    if (again->canUseGem) break;  // the player goes back instead
                    continue;
                }
            }
            stake = t->win;
            open = t->canDouble != 0;
        }
        EXPECT_LE(turns, 5);
        if (stake < 1 || turns == 5) {
            EXPECT_FALSE(turn(africa, 5, false)->isDecoded) << "after the end";
        }
    }
    EXPECT_GE(games, 12);
    EXPECT_GE(retries, 1);
    EXPECT_EQ(dc()->getGem(), 20 - 10 * retries);

    // Another machine's win, an unknown token.
    GameInfo egypt = africa;
    egypt.gameId = 5;
    EXPECT_FALSE(turn(egypt, 5, false)->isDecoded);
    dc()->token = "not-a-token";
    EXPECT_FALSE(turn(africa, 5, false)->isDecoded);
}

// Free spins: three scatters on a paid spin win ten, played at the bet that won them for nothing,
// counting down and summing their wins; three more in free spins give five more; the last one's
// answer brings back the spin that won them and, for a big total, its win sizes. A machine left in
// the middle reopens with the free spins still to come.
TEST_F(DemoServerMachinesTest, ThreeScattersWinFreeSpinsThatCostNothingAndEndWithTheirTrigger) {
    m_freeSpins = true;
    ASSERT_FALSE(start(11).empty());
    ASSERT_TRUE(logIn());
    constexpr std::int64_t kTotalBet = 25 * kAfricaLines;
    const std::vector<std::int64_t> big = {5 * kTotalBet, 10 * kTotalBet, 20 * kTotalBet};
    auto scatters = [](const Grid& grid) {
        int n = 0;
        for (const auto& reel : grid) n += static_cast<int>(std::count(reel.begin(), reel.end(), 1));
        return n;
    };

    int rounds = 0, more = 0, bigTotals = 0, reopened = 0;
    for (int spins = 0; spins < 800 && (rounds < 3 || more == 0); ++spins) {
        SCOPED_TRACE("paid spin " + std::to_string(spins + 1));
        std::int64_t balance = dc()->getCoin();
        eng::RefPtr<TestSlotsAPI> paid = spin(25);
        ASSERT_TRUE(paid && paid->isDecoded && paid->m_spinDatas.size() == 1u);
        const SpinData trigger = paid->m_spinDatas[0];
        const std::int64_t bonus = dc()->level_up ? dc()->leveled_up_bonus : 0;
        EXPECT_EQ(dc()->getCoin(), balance - kTotalBet + trigger.win + bonus);
        const bool won = scatters(trigger.scatterMatrix) >= 3;
        EXPECT_EQ(paid->m_isWinFree, won);
        EXPECT_FALSE(paid->m_isWinMoreFree);
        EXPECT_TRUE(paid->m_historyDatas.empty());
        if (!won) {
            EXPECT_EQ(trigger.freeCount, 0);
            continue;
        }
        EXPECT_EQ(trigger.freeCount, 10);
        EXPECT_EQ(trigger.winFreeCount, 10);
        EXPECT_EQ(trigger.scatterChoose, trigger.scatterMatrix) << "every scatter won them";
        ++rounds;

        // The free spins, asked at another bet: they keep the one that won them.
        int left = 10;
        std::int64_t total = 0;
        for (int free = 0; left > 0 && free < 200; ++free) {
            SCOPED_TRACE("free spin " + std::to_string(free + 1));
            balance = dc()->getCoin();
            const std::int64_t experience = dc()->experience;
            eng::RefPtr<TestSlotsAPI> s = spin(free % 2 == 0 ? 100 : 25);
            ASSERT_TRUE(s && s->isDecoded && s->m_spinDatas.size() == 1u);
            const SpinData& record = s->m_spinDatas[0];
            ASSERT_TRUE(wellFormed(record));
            EXPECT_EQ(s->m_betIndex, 0) << "played at 25";
            EXPECT_FALSE(s->m_isWinFree);
            EXPECT_EQ(dc()->getCoin(), balance + record.win) << "free, and the win paid at once";
            EXPECT_EQ(dc()->experience, experience);
            EXPECT_FALSE(dc()->level_up);
            total += record.win;
            EXPECT_EQ(record.totalWin, total);
            const bool again = scatters(record.scatterMatrix) >= 3;
            EXPECT_EQ(s->m_isWinMoreFree, again);
            EXPECT_EQ(record.winFreeCount, again ? 5 : 0);
            more += again;
            left += again ? 4 : -1;
            EXPECT_EQ(record.freeCount, left);
            if (left > 0) {
                EXPECT_TRUE(s->m_historyDatas.empty());
                EXPECT_TRUE(s->m_totalWinTypes.empty());
                if (free == 0) {
                    // Left in the middle, the machine reopens with the free spins to come.
                    eng::RefPtr<TestSlotsAPI> saved = history();
                    ASSERT_TRUE(saved && saved->isDecoded && saved->m_spinDatas.size() == 1u);
                    EXPECT_EQ(saved->m_spinDatas[0].freeCount, left);
                    EXPECT_EQ(saved->m_spinDatas[0].totalWin, total);
                    ++reopened;
                }
                continue;
            }
            // The last: the spin that won them, and the big-win sizes of the total.
            ASSERT_EQ(s->m_historyDatas.size(), 1u);
            EXPECT_EQ(s->m_historyDatas[0].matrix, trigger.matrix);
            EXPECT_EQ(s->m_historyDatas[0].scatterChoose, trigger.scatterChoose);
            std::vector<int> reached;
            for (std::int64_t step : big) {
                if (total >= step) reached.push_back(static_cast<int>(step));
            }
            EXPECT_EQ(s->m_totalWinTypes, reached) << "total " << total;
            bigTotals += !reached.empty();
        }
        ASSERT_EQ(left, 0) << "the free spins end";
    }
    EXPECT_GE(rounds, 3);
    EXPECT_GT(more, 0);
    EXPECT_GT(reopened, 0);
    std::printf("free-spin rounds %d, more won %d, big totals %d\n", rounds, more, bigTotals);
}

// Africa's ticket-collection event: a window per player from the first spin, tickets counted as
// they land, the window running out and more time bought with gems, the target reached.
TEST_F(DemoServerMachinesTest, AfricasTicketEventCountsTicketsRunsOutSellsTimeAndFinishes) {
    ASSERT_FALSE(start(7, {"--collection-seconds", "3"}).empty());
    ASSERT_TRUE(logIn());
    eng::RefPtr<TestSlotsAPI> before = history();
    ASSERT_TRUE(before && before->isDecoded);
    EXPECT_FALSE(before->m_haveCollectionInfo) << "no window before the first spin";

    eng::RefPtr<TestSlotsAPI> first = spin(25);
    ASSERT_TRUE(first && first->isDecoded && first->m_haveCollectionInfo);
    CollectionInfo c = first->m_collectionInfo;
    EXPECT_TRUE(c.isBegin);
    EXPECT_EQ(c.max, 30);
    EXPECT_EQ(c.totalTime, 3);
    EXPECT_EQ(c.endTime - c.beginTime, 3);
    EXPECT_EQ(c.price, 10);
    EXPECT_EQ(c.extraTime, 600);
    EXPECT_EQ(c.count, first->m_spinDatas[0].collectionCount);
    int count = c.count;
    // Spins within the window count the tickets that land, 25 Lucky Tickets each at 25 a line.
    for (int i = 0; i < 12 && !c.isTimeOver; ++i) {
        eng::RefPtr<TestSlotsAPI> s = spin(25);
        ASSERT_TRUE(s && s->isDecoded && s->m_haveCollectionInfo);
        c = s->m_collectionInfo;
        if (c.isTimeOver) break;
        EXPECT_FALSE(c.isBegin);
        EXPECT_TRUE(wellFormed(s->m_spinDatas[0]));
        count += s->m_spinDatas[0].collectionCount;
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.ticket, 25 * count);
    }
    EXPECT_GT(count, 0) << "tickets landed";

    // After the window: the history says so (once: the spin after a reported end opens a new
    // window), with gems enough to buy time.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    eng::RefPtr<TestSlotsAPI> late = history();
    ASSERT_TRUE(late && late->m_haveCollectionInfo);
    EXPECT_TRUE(late->m_collectionInfo.isTimeOver);
    EXPECT_TRUE(late->m_collectionInfo.canUseGem);
    EXPECT_EQ(late->m_collectionInfo.count, count);
    dc()->setGem(0);
    Caller buyer;
    eng::RefPtr<CollectionBuyTimeAPI> buy(CollectionBuyTimeAPI::create(&buyer, africa));
    ASSERT_TRUE(send(buy.get(), buyer));
    ASSERT_TRUE(buy->isDecoded);
    EXPECT_EQ(dc()->getGem(), 10) << "20 at the start, 10 for the time";
    EXPECT_FALSE(buy->m_collectionInfo.isTimeOver);
    EXPECT_EQ(buy->m_collectionInfo.count, count);
    EXPECT_GE(buy->m_collectionInfo.endTime - buy->m_collectionInfo.currentTime, 599);
    // Nothing to buy while time is left.
    Caller again;
    eng::RefPtr<CollectionBuyTimeAPI> refused(CollectionBuyTimeAPI::create(&again, africa));
    ASSERT_TRUE(send(refused.get(), again));
    EXPECT_FALSE(refused->isDecoded);
    EXPECT_EQ(dc()->getGem(), 10);

    // Collecting goes on to the target; the Lucky Tickets held become the player's, and the next
    // spin opens a new window.
    bool finished = false;
    for (int i = 0; i < 2000 && !finished; ++i) {
        eng::RefPtr<TestSlotsAPI> s = spin(25);
        ASSERT_TRUE(s && s->isDecoded && s->m_haveCollectionInfo);
        c = s->m_collectionInfo;
        ASSERT_FALSE(c.isTimeOver);
        count += s->m_spinDatas[0].collectionCount;
        ASSERT_EQ(c.count, count);
        finished = c.isFinished;
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(c.count, 30);
    EXPECT_EQ(dc()->tickets, 25 * 30);
    eng::RefPtr<TestSlotsAPI> next = spin(25);
    ASSERT_TRUE(next && next->m_haveCollectionInfo);
    EXPECT_TRUE(next->m_collectionInfo.isBegin);
    EXPECT_EQ(next->m_collectionInfo.count, next->m_spinDatas[0].collectionCount);
}

#endif  // QH_DEMO_SERVER

}  // namespace
