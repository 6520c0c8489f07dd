// The demo lobby's world on a loopback server of the test's own, seen from a plain libcurl client:
// the routes that name a player by a path segment are one route each, however many logins come;
// a machine's spins are found by its row's words, a row of reels of other heights answers
// columns of each reel's own height, and Brazil's wild reels pay wholly wild and its held cells stay
// for a series of free spins.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <malloc.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "LoopbackServer.h"

namespace {

const char* const kSecret = "Qh7secret0signing1key2for3tests4";

struct Answer {
    long status = 0;
    std::string body;
    Json::Value json;
};

// One handle for every request: one connection, as the game's shared handles keep.
class Client {
public:
    explicit Client(std::string base) : m_base(std::move(base)), m_curl(curl_easy_init()) {}
    ~Client() { curl_easy_cleanup(m_curl); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Answer get(const std::string& path) { return perform(path, nullptr); }
    Answer post(const std::string& path, const std::string& form) { return perform(path, &form); }

    // The guest login of device `uid`, signed as the game signs it.
    Answer guestLogin(const std::string& uid) {
        const std::string key =
            demo::md5Hex(std::string(kSecret) + ",uid=" + uid + ",appVer=622,device=test");
        return post("/player/create", "uid=" + uid + "&appVer=622&device=test&key=" + key);
    }

private:
    static size_t keep(char* data, size_t size, size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
    }
    Answer perform(const std::string& path, const std::string* form) {
        Answer a;
        curl_easy_reset(m_curl);
        const std::string url = m_base + path;
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 20L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Client::keep);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &a.body);
        if (form) curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, form->c_str());
        if (curl_easy_perform(m_curl) == CURLE_OK)
            curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &a.status);
        Json::CharReaderBuilder reader;
        std::istringstream in(a.body);
        std::string errors;
        if (!Json::parseFromStream(reader, in, &a.json, &errors)) a.json = Json::Value();
        return a;
    }

    std::string m_base;
    CURL* m_curl;
};

class DemoWorldTest : public ::testing::Test {
protected:
    // After the constructors, so a test's own fixture may add machines first.
    void SetUp() override { world.install(); }

    // Bounded as the demo program bounds its server, so what stays in memory is the world's.
    static testnet::Limits demoLimits() {
        testnet::Limits limits;
        limits.maxBodyBytes = 1024 * 1024;
        limits.keptRequests = 300;
        limits.keptBodyBytes = 4096;
        return limits;
    }

    // A GET of `c.path` answered with HTTP status `c.status` and the answer's "status" `c.outcome`.
    struct Case {
        std::string path;
        long status;
        const char* outcome;  // the answer's "status", or "" for a body that is no JSON
    };
    Answer expectOutcome(const Case& c) {
        SCOPED_TRACE(c.path);
        Answer a = client.get(c.path);
        EXPECT_EQ(a.status, c.status) << a.body;
        EXPECT_EQ(a.json.isObject() ? a.json["status"].asString() : "", c.outcome) << a.body;
        return a;
    }

    testnet::LoopbackServer server{testnet::Scheme::Http, demoLimits()};
    demo::DemoWorld world{server, kSecret, server.baseUrl()};
    Client client{server.baseUrl()};
};

// Every login gives the player a new token. The user info, the last rank, the name change, the
// avatar upload and the player's picture are routed by pattern and find the player per request, so
// thousands of logins of one device and of new ones leave the server with the routes it started
// with, and only the newest token is taken.
TEST_F(DemoWorldTest, ThousandsOfLoginsAddNoRouteAndOnlyTheNewestTokenIsTaken) {
    ASSERT_TRUE(server.running());
    const Answer first = client.guestLogin("device-0");
    ASSERT_EQ(first.json["status"].asString(), "ok") << first.body;
    const std::string id = std::to_string(first.json["playerId"].asInt64());
    const std::string oldToken = first.json["token"].asString();
    const std::size_t routes = server.routeCount();

    int refused = 0;
    Json::Value last;
    for (int i = 1; i <= 3000; ++i) {
        // One device over and over, and now and then a new player.
        const Answer login = client.guestLogin(i % 10 == 0 ? "device-" + std::to_string(i) : "device-0");
        refused += login.json["status"].asString() != "ok";
        if (i % 10 != 0) last = login.json;
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(server.routeCount(), routes);
    ASSERT_EQ(std::to_string(last["playerId"].asInt64()), id);
    const std::string token = last["token"].asString();
    ASSERT_NE(token, oldToken);

    const Case cases[] = {
        {"/user/getUserInfo/playerId/" + id + "/token/" + token, 200, "ok"},
        {"/user/getUserInfo/playerId/" + id + "/token/" + oldToken, 200, "error"},
        {"/user/getUserInfo/playerId/100999/token/" + token, 200, "error"},
        {"/user/updateName/token/" + token + "/name/Reel%20Queen", 200, "ok"},
        {"/user/updateName/token/" + oldToken + "/name/Ada", 200, "error"},
        {"/user/updateName/token/" + token + "/name/Somebody", 404, ""},
        // The tournament still runs: the player is found and told so.
        {"/tour/leaderboards/lastrank/game/7/player/" + id, 200, "error"},
        {"/avatars/" + id + ".png", 200, ""},
        {"/avatars/" + id + "_1.png", 404, ""},
        {"/avatars/100999.png", 404, ""},
    };
    for (const Case& c : cases) expectOutcome(c);
    EXPECT_EQ(client.get("/user/getUserInfo/playerId/" + id + "/token/" + token).json["name"].asString(),
              "Reel Queen");
    EXPECT_EQ(client.get("/tour/leaderboards/lastrank/game/7/player/" + id).json["code"].asInt(), 1005);
    EXPECT_EQ(client.post("/avatars/upload/token/" + oldToken, "x=1").json["code"].asInt(), 401);
    EXPECT_EQ(client.post("/avatars/upload/token/" + token, "x=1").json["msg"].asString(),
              "no picture in the upload");
    EXPECT_EQ(server.routeCount(), routes);
}

// One device logging in again and again keeps one player: past the first few hundred logins (the
// server's bounded request log filled, the connection's buffers made) the heap in use stays where
// it was over thousands more, the client's allocations included.
TEST_F(DemoWorldTest, ThousandsOfLoginsOfOneDeviceLeaveTheHeapFlat) {
    ASSERT_TRUE(server.running());
    auto logIns = [this](int count) {
        int refused = 0;
        for (int i = 0; i < count; ++i)
            refused += client.guestLogin("device-0").json["status"].asString() != "ok";
        return refused;
    };
    ASSERT_EQ(logIns(500), 0);
    const size_t before = mallinfo2().uordblks;
    ASSERT_EQ(logIns(2500), 0);
    const size_t after = mallinfo2().uordblks;
    // A login's routes, kept, would be about 4 KB each: 10 MB here.
    EXPECT_LT(after, before + 256 * 1024) << "heap in use: " << before << " bytes, then " << after;
}

// The shipped machines whose rows carry rules of their own (Africa's scatter and ticket, Egypt's
// stacks, Zeus's growing wilds, Knight's held reels), each with a twin on reels of 3, 4, 4, 4, 4 and
// 3 rows given to the world before it starts.
class DemoWorldMachinesTest : public DemoWorldTest {
protected:
    static constexpr int kFirstTwin = 901;

    DemoWorldMachinesTest() {
        world.setBoardSeed(20260412u);
        int id = kFirstTwin;
        for (const demo::Machine& shipped : {demo::africa(), demo::egypt(), demo::zeus(), demo::knight()}) {
            demo::Machine twin = shipped;
            twin.id = id++;
            twin.name = "six" + shipped.name;
            twin.requestWord = "six" + shipped.displayName;
            twin.reelRows = kRows;
            twin.lines = demo::payLines(twin.reelRows, 40);
            twins.push_back(twin);
            world.addMachine(twin);
        }
    }

    // A logged-in player's query of a machine request.
    std::string playerQuery() {
        const Answer login = client.guestLogin("device-six");
        EXPECT_EQ(login.json["status"].asString(), "ok") << login.body;
        return "uid=" + std::to_string(login.json["playerId"].asInt64()) +
               "&token=" + login.json["token"].asString() + "&device=1";
    }

    const std::vector<int> kRows{3, 4, 4, 4, 4, 3};
    std::vector<demo::Machine> twins;
};

// Every grid of a record (its board and the marks laid over it) has a column a reel, each of that
// reel's rows; every winning line passes through a row its reel has; held reels are numbered from 1.
void expectSixReelRecord(const Json::Value& record, const std::vector<int>& rows, std::set<std::string>& seen) {
    ASSERT_TRUE(record.isObject());
    for (const char* grid : {"matrix", "scatter_matrix", "collection_matrix", "wild_matrix", "scatter_choose"}) {
        if (!record.isMember(grid)) continue;
        seen.insert(grid);
        std::vector<int> shape;
        for (const Json::Value& column : record[grid]) shape.push_back(static_cast<int>(column.size()));
        EXPECT_EQ(shape, rows) << grid;
    }
    ASSERT_TRUE(record.isMember("matrix"));
    for (const Json::Value& win : record["combinations"]) {
        seen.insert("combinations");
        ASSERT_EQ(win["winLine"].size(), rows.size());
        for (Json::ArrayIndex reel = 0; reel < rows.size(); ++reel) {
            EXPECT_GE(win["winLine"][reel].asInt(), 0);
            EXPECT_LT(win["winLine"][reel].asInt(), rows[reel]);
        }
    }
    for (const Json::Value& reel : record["hold_columns"]) {
        seen.insert("hold_columns");
        EXPECT_GE(reel.asInt(), 1);
        EXPECT_LE(reel.asInt(), static_cast<int>(rows.size()));
    }
}

// Spins, free spins and the history of each twin answer grids of the twin's reels, through every
// rule its shipped row carries: the marks of scatters, tickets, growing wilds and stacks, the free
// spins' trigger and the reels Knight holds.
TEST_F(DemoWorldMachinesTest, ATwinOnReelsOfOtherHeightsAnswersEachReelsRows) {
    ASSERT_TRUE(server.running());
    const std::string query = playerQuery();
    for (const demo::Machine& twin : twins) {
        SCOPED_TRACE(twin.name);
        const std::string app = "/games/" + twin.name + "/app/" + twin.requestWord;
        std::set<std::string> seen;
        bool freeSpins = false;
        for (int spin = 0; spin < 150; ++spin) {
            const Answer a = client.get(app + ".spin?bet=25&" + query);
            ASSERT_EQ(a.json["status"].asString(), "ok") << a.body;
            freeSpins = freeSpins || a.json["result"]["win_free"].asBool();
            for (const Json::Value& record : a.json["result"]["data"]) expectSixReelRecord(record, kRows, seen);
            for (const Json::Value& record : a.json["result"]["history"]) expectSixReelRecord(record, kRows, seen);
        }
        const Answer history = client.get(app + ".gethistory?" + query);
        ASSERT_EQ(history.json["result"]["data"].size(), 1u) << history.body;
        expectSixReelRecord(history.json["result"]["data"][0], kRows, seen);
        // Each twin went through the rules of its row.
        EXPECT_TRUE(freeSpins);
        for (const char* part : {"matrix", "combinations", "collection_matrix", "scatter_choose"})
            EXPECT_EQ(seen.count(part), 1u) << part;
        EXPECT_EQ(seen.count("scatter_matrix"), twin.scatter != 0 ? 1u : 0u);
        EXPECT_EQ(seen.count("wild_matrix"), twin.records ? 1u : 0u);
        EXPECT_EQ(seen.count("hold_columns"), twin.newState ? 1u : 0u);
    }
}

// A machine's requests are found by the words of its row: its name in the address and its request
// word before ".spin" and ".gethistory". A word of another machine, a machine no row has, or the
// name where the request word differs gets the server's own 404; a known machine with a token no
// player has gets "unknown token".
TEST_F(DemoWorldMachinesTest, MachineRequestsAreFoundByTheWordsOfTheirRow) {
    ASSERT_TRUE(server.running());
    const std::string query = playerQuery();
    const Case cases[] = {
        {"/games/sixknight/app/sixKnight.spin?bet=25&" + query, 200, "ok"},
        {"/games/sixknight/app/sixKnight.gethistory?" + query, 200, "ok"},
        {"/games/kingkong/app/kingKong.spin?bet=25&" + query, 200, "ok"},
        {"/games/thanksgiving/app/thanksGiving.gethistory?" + query, 200, "ok"},
        {"/games/africa/app/africa.spin?bet=25&" + query, 200, "ok"},
        {"/games/sixknight/app/sixknight.spin?bet=25&" + query, 404, ""},
        {"/games/kingkong/app/kingkong.spin?bet=25&" + query, 404, ""},
        {"/games/africa/app/egypt.spin?bet=25&" + query, 404, ""},
        {"/games/nowhere/app/nowhere.gethistory?" + query, 404, ""},
        {"/games/nowhere/app/double?gameid=7&type=1&" + query, 404, ""},
        {"/games/nowhere/app/buyTime?" + query, 404, ""},
        {"/games/sixknight/app/sixKnight.spin?bet=25&uid=1&token=nobody", 200, "error"},
        {"/games/sixknight/app/buyTime?uid=1&token=nobody", 200, "error"},
    };
    for (const Case& c : cases) {
        const Answer a = expectOutcome(c);
        if (c.status == 404) {
            EXPECT_EQ(a.body, "no route for GET " + c.path.substr(0, c.path.find('?')));
        }
        if (std::string(c.outcome) == "error") {
            EXPECT_EQ(a.json["code"].asInt(), 401) << a.body;
        }
    }
    // The lobby lists the twins after the shipped machines, as their rows say.
    const Answer lobby = client.get("/api/app/lobbyConfigure.reskin?" + query);
    std::vector<std::string> names;
    for (const Json::Value& game : lobby.json["games"]) names.push_back(game["name"].asString());
    ASSERT_EQ(names.size(), 25u) << lobby.body;
    EXPECT_EQ(names[20], "sixafrica");
    EXPECT_EQ(names[23], "sixknight");
    EXPECT_EQ(names[24], "gold");
}

// Christmas's pools: one a bet, starting at 4,000 bets and taking 1.5 % of each stake at its bet,
// in its spin and history answers and its pool request; another bet or an unknown token is refused.
// Its records hold reels of 4, 4, 2, 4 and 4 rows.
TEST_F(DemoWorldMachinesTest, ChristmasKeepsAPoolABetAndAnswersItsPoolRequest) {
    ASSERT_TRUE(server.running());
    const std::string query = playerQuery();
    const std::string app = "/games/christmas/app/christmas";
    const Answer fresh = expectOutcome({app + ".getjackpot?bet=50&" + query, 200, "ok"});
    EXPECT_DOUBLE_EQ(fresh.json["jackpot"]["jackpot_pool"].asDouble(), 200000.5);
    expectOutcome({app + ".getjackpot?bet=30&" + query, 200, "error"});
    const Answer stranger = expectOutcome({app + ".getjackpot?bet=50&uid=1&token=nobody", 200, "error"});
    EXPECT_EQ(stranger.json["code"].asInt(), 401);

    const Answer spin = expectOutcome({app + ".spin?bet=50&" + query, 200, "ok"});
    EXPECT_DOUBLE_EQ(spin.json["result"]["jackpot"]["jackpot_pool"].asDouble(), 200000.5 + 25600 * 0.015);
    for (const Json::Value& record : spin.json["result"]["data"]) {
        for (const char* grid : {"matrix", "wild_matrix", "special", "scatter_matrix", "choose"}) {
            std::vector<int> shape;
            for (const Json::Value& column : record[grid]) shape.push_back(static_cast<int>(column.size()));
            EXPECT_EQ(shape, (std::vector<int>{4, 4, 2, 4, 4})) << grid;
        }
    }
    const Json::Value& records = spin.json["result"]["data"];
    ASSERT_GE(records.size(), 1u);
    EXPECT_TRUE(records[records.size() - 1].isMember("jackpot_win")) << "the last record's";
    const Answer other = expectOutcome({app + ".getjackpot?bet=25&" + query, 200, "ok"});
    EXPECT_DOUBLE_EQ(other.json["jackpot"]["jackpot_pool"].asDouble(), 100000.5) << "each bet its own";
    const Answer history = expectOutcome({app + ".gethistory?" + query, 200, "ok"});
    EXPECT_DOUBLE_EQ(history.json["result"]["jackpot"]["jackpot_pool"].asDouble(), 200000.5 + 25600 * 0.015);
}

}  // namespace

namespace {

// Brazil's rules, spin after spin of one player: boards of 4, 4, 6, 6 and 6 rows; reels 3 to 5
// (from 1) named wild show their wild on one cell and pay as wholly wild; no wild anywhere else; the
// cells held when free spins are won stay the same for the series and show on every free board.
class DemoWorldBrazilTest : public DemoWorldTest {};

TEST_F(DemoWorldBrazilTest, WildReelsPayWhollyWildAndHeldCellsStayForTheSeries) {
    ASSERT_TRUE(server.running());
    world.setBoardSeed(20261228u);
    const Answer login = client.guestLogin("device-brazil");
    ASSERT_EQ(login.json["status"].asString(), "ok") << login.body;
    const std::string query = "uid=" + std::to_string(login.json["playerId"].asInt64()) +
                              "&token=" + login.json["token"].asString() + "&device=1";
    const std::vector<int> rows{4, 4, 6, 6, 6};
    const auto shape = [](const Json::Value& grid) {
        std::vector<int> out;
        for (const Json::Value& column : grid) out.push_back(static_cast<int>(column.size()));
        return out;
    };
    int wildReels = 0, series = 0, heldFreeSpins = 0;
    Json::Value held;  // the series' held cells, null outside one
    for (int spin = 0; spin < 600 && (wildReels < 5 || series < 2); ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        const Answer a = client.get("/games/brazil/app/brazil.spin?bet=25&" + query);
        ASSERT_EQ(a.json["status"].asString(), "ok") << a.body;
        const Json::Value& result = a.json["result"];
        ASSERT_EQ(result["data"].size(), 1u);
        const Json::Value& record = result["data"][0];
        const Json::Value& matrix = record["matrix"];
        ASSERT_EQ(shape(matrix), rows);
        ASSERT_EQ(shape(record["scatter_matrix"]), rows);

        // The board with each named reel wholly wild: what the wins are read on.
        std::vector<std::vector<int> > counted;
        for (const Json::Value& column : matrix) {
            std::vector<int> ids;
            for (const Json::Value& id : column) ids.push_back(id.asInt());
            counted.push_back(ids);
        }
        std::set<int> wild;
        for (const Json::Value& v : record["all_wild_columns"]) {
            const int reel = v.asInt();
            ASSERT_GE(reel, 3);
            ASSERT_LE(reel, 5);
            EXPECT_TRUE(wild.insert(reel).second) << "named once";
            const auto& column = counted[static_cast<size_t>(reel - 1)];
            EXPECT_EQ(std::count(column.begin(), column.end(), 7 + reel), 1) << "its wild on one cell";
            counted[static_cast<size_t>(reel - 1)].assign(6, 10);
            ++wildReels;
        }
        for (size_t reel = 0; reel < counted.size(); ++reel) {
            if (wild.count(static_cast<int>(reel) + 1)) continue;
            for (int id : counted[reel]) {
                EXPECT_TRUE((id >= 1 && id <= 9) || id == 13 || id == 100) << "reel " << reel << ": " << id;
            }
        }
        for (const Json::Value& line : record["combinations"]) {
            const int element = line["element"].asInt();
            for (Json::ArrayIndex reel = 0; reel < line["lineChoose"].size(); ++reel) {
                if (line["lineChoose"][reel].asInt() != 1) continue;
                const int id = counted[reel][static_cast<size_t>(line["winLine"][reel].asInt())];
                EXPECT_TRUE(id == element || id == 10) << "line " << line["lineIndex"].asInt() << " reel " << reel;
            }
        }

        // Held cells: set by the spin that wins free spins, the same on each of them.
        const bool inSeries = !held.isNull();
        if (record.isMember("holds")) {
            const Json::Value& holds = record["holds"];
            EXPECT_EQ(shape(holds), rows);
            if (inSeries) {
                EXPECT_EQ(holds, held);
                ++heldFreeSpins;
                for (Json::ArrayIndex reel = 0; reel < holds.size(); ++reel) {
                    for (Json::ArrayIndex row = 0; row < holds[reel].size(); ++row) {
                        if (holds[reel][row].asInt() > 0) {
                            EXPECT_EQ(matrix[reel][row], holds[reel][row]);
                        }
                    }
                }
            } else {
                EXPECT_TRUE(result["win_free"].asBool()) << "held cells only come with free spins";
                held = holds;
                ++series;
            }
            for (Json::ArrayIndex reel = 2; reel < holds.size(); ++reel) {
                for (const Json::Value& cell : holds[reel]) {
                    EXPECT_EQ(cell.asInt(), 0) << "on the two left reels only";
                }
            }
        } else if (inSeries) {
            ADD_FAILURE() << "a free spin without the series' held cells";
        }
        if (record["free_count"].asInt() == 0) held = Json::Value();
    }
    EXPECT_GE(wildReels, 5);
    EXPECT_GE(series, 2);
    EXPECT_GT(heldFreeSpins, 0);
}

}  // namespace

namespace {

class DemoWorldQuickMatchTest : public DemoWorldTest {
protected:
    DemoWorldQuickMatchTest() {
        world.setBoardSeed(7);
        world.setQuickMatchSeconds(15);
    }
    ~DemoWorldQuickMatchTest() override { demo::DemoWorld::moveClock(-m_moved); }
    void move(std::int64_t seconds) {
        demo::DemoWorld::moveClock(seconds);
        m_moved += seconds;
    }
    std::int64_t m_moved = 0;
};

// A quick match runs its seconds, is frozen for 60 and gives way to the next tour; the player's wins
// outside the tournament's machine count, among twelve rivals, the three leaders with their bonuses
// and five rows around the player; a newer last win every 20 s.
TEST_F(DemoWorldQuickMatchTest, ContestsFollowOneAnotherAndCountThePlayersWins) {
    const Answer login = client.guestLogin("device-quick");
    const std::string id = std::to_string(login.json["playerId"].asInt64());
    const std::string query = "uid=" + id + "&token=" + login.json["token"].asString() + "&device=1";

    Answer ranking = client.get("/api/app/fastMatch.getRankInfo?uid=" + id);
    ASSERT_EQ(ranking.json["status"].asString(), "ok") << ranking.body;
    const Json::Value& r = ranking.json["result"].isObject() ? ranking.json["result"] : ranking.json;
    EXPECT_EQ(r["match_status"].asString(), "MATCHING");
    EXPECT_EQ(r["current_tour_id"].asInt(), 1);
    EXPECT_EQ(r["end_time"].asInt64() - r["current_time"].asInt64(), 15);
    EXPECT_EQ(r["frozen_end_time"].asInt64() - r["end_time"].asInt64(), 60);
    EXPECT_EQ(r["total_players"].asInt(), 12);
    ASSERT_EQ(r["top_ranks"].size(), 3u);
    EXPECT_EQ((std::vector<long long>{r["top_ranks"][0]["bonus"].asInt64(), r["top_ranks"][1]["bonus"].asInt64(),
                                      r["top_ranks"][2]["bonus"].asInt64()}),
              (std::vector<long long>{50000, 20000, 10000}));
    ASSERT_EQ(r["player_range"].size(), 5u);
    bool mine = false;
    for (const Json::Value& row : r["player_range"]) mine = mine || row["uid"].asString() == id;
    EXPECT_TRUE(mine) << "the player's own place, though it won nothing yet";
    EXPECT_EQ(client.get("/api/app/fastMatch.getRankInfo?uid=999").json["status"].asString(), "error");

    // Spins on a machine without the tournament count.
    std::int64_t won = 0;
    for (int i = 0; i < 200 && won == 0; ++i) {
        const Answer spin = client.get("/games/egypt/app/egypt.spin?bet=25&" + query);
        ASSERT_EQ(spin.json["status"].asString(), "ok") << spin.body;
        const Json::Value& data = spin.json["result"]["data"];
        won += data[data.size() - 1]["win"].asInt64();
    }
    ASSERT_GT(won, 0);
    ranking = client.get("/api/app/fastMatch.getRankInfo?uid=" + id);
    std::int64_t counted = -1;
    for (const Json::Value& row : ranking.json["player_range"]) {
        if (row["uid"].asString() == id) counted = row["win"].asInt64();
    }
    EXPECT_EQ(counted, won);
    EXPECT_EQ(ranking.json["total_players"].asInt(), 13);

    move(16);
    ranking = client.get("/api/app/fastMatch.getRankInfo?uid=" + id);
    EXPECT_EQ(ranking.json["match_status"].asString(), "FROZEN");
    EXPECT_EQ(ranking.json["current_tour_id"].asInt(), 1);
    move(60);
    ranking = client.get("/api/app/fastMatch.getRankInfo?uid=" + id);
    EXPECT_EQ(ranking.json["match_status"].asString(), "MATCHING");
    EXPECT_EQ(ranking.json["current_tour_id"].asInt(), 2);
    EXPECT_EQ(ranking.json["total_players"].asInt(), 12) << "a new tour starts from nothing";

    const Answer first = client.get("/api/app/fastLastWin.getLastWin");
    ASSERT_EQ(first.json["status"].asString(), "ok") << first.body;
    EXPECT_EQ(first.json["cd_time"].asInt(), 20);
    EXPECT_GT(first.json["last_win"]["win"].asInt64(), 0);
    EXPECT_TRUE(first.json["player_info"]["name"].isString());
    move(20);
    EXPECT_EQ(client.get("/api/app/fastLastWin.getLastWin").json["last_win_id"].asInt(),
              first.json["last_win_id"].asInt() + 1);
}

}  // namespace
