// The lobby-configuration request: the address it asks, everything its answer leaves in DataCenter,
// and the entries it refuses.
#include "lobby_api/GetClassicSlotsListAPI.h"

#include "LobbyTestSupport.h"

using namespace lobby_api_test;
using RLM_API::GetClassicSlotsListAPI;
using testnet::Request;
using testnet::Response;

namespace {

// The lobby-configuration request is driven in two ways: one test sends it to the test server, the
// others hand an answer body straight to decode(). Either way the result lands in the DataCenter
// that dc() returns, so tests prepare that object first and read it afterwards. The fixture logs
// in and leaves one FYBER row in frees, because the free adverts depend on it as well as on the
// answer.
class LobbyConfigTest : public LobbyFixture {
protected:
    LobbyConfigTest() {
        loggedIn();
        // The earn-free rows the login gave: the offer wall is shown.
        EarnFreeInfo fyber;
        fyber.freeID = "FYBER";
        fyber.needShowOfferWall = true;
        dc()->frees = {fyber};
    }

    // Skips the network and gives no caller, so the outcome shows only in isDecoded and in
    // DataCenter. EXPECT_NE does not stop the function, so the if guards the call and a failed
    // create comes back as null.
    GetClassicSlotsListAPI* decode(const std::string& body) {
        GetClassicSlotsListAPI* request = GetClassicSlotsListAPI::create(nullptr);
        EXPECT_NE(request, nullptr);
        if (request) request->decodeText(body);
        return request;
    }

    // Returns a pointer into gameMaps, or null when no machine has the id. The pointer goes stale
    // once the list changes, and merely creating another request empties it, so look a machine up
    // again after each decode.
    static const GameInfo* game(int id) {
        for (const GameInfo& g : dc()->gameMaps) {
            if (g.gameId == id) return &g;
        }
        return nullptr;
    }
};

TEST_F(LobbyConfigTest, AsksTheGameApiBaseAndDecodesTheWholeConfiguration) {
    server.on("GET", "/api/app/lobbyConfigure.reskin",
              [](const Request&) { return Response::json(fixture("lobby_api/lobby_config_ok.json")); });
    // Stored before the request goes out, because decoding turns it into collectionTime:
    // 1767225700 minus the server time 1767225600 gives the 100 expected for machine 7 below.
    h.settings().setIntegerForKey("game_7_end_time", 1767225700);
    Caller caller;
    send(GetClassicSlotsListAPI::create(&caller));

    ASSERT_EQ(server.requestCount(), 1u);
    const Request r = server.requests()[0];
    EXPECT_EQ(r.method, "GET");
    // The raw query shows the encoding: / becomes %2F, + %2B, the space %20, & %26 and = %3D. Left
    // as it is, the & would end the token early and start another parameter.
    EXPECT_EQ(r.rawQuery, "skin=100&token=tok%2F%2B%20%26%3D9&version=622&device=1");
    EXPECT_EQ(r.queryValue("token"), "tok/+ &=9");
    EXPECT_TRUE(logHolds("GetClassicSlots API -> " +
                         server.url("/api/app/lobbyConfigure.reskin?skin=100&token=***")));
    EXPECT_TRUE(logNeverHolds("tok%2F"));
    ASSERT_EQ(caller.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(caller.decoded);

    DataCenter* d = dc();
    // The server time 1767225600 lies 3600 seconds after the begin and 3600 before the end, so the
    // happy hour is on. EdgesOfTheAnswer covers the two limits.
    EXPECT_TRUE(d->isHappyTime);
    EXPECT_EQ(d->serverTime, 1767225600);
    EXPECT_EQ(d->happyBeginTime, 1767222000);
    EXPECT_EQ(d->happyEndTime, 1767229200);
    EXPECT_TRUE(d->supportNotification);
    EXPECT_TRUE(d->isPayUser);
    EXPECT_TRUE(d->needShowFree);
    EXPECT_EQ(d->update_rate_version, 622);
    EXPECT_TRUE(d->showFreeAds);
    EXPECT_TRUE(d->tbxQuickMatchOn);
    EXPECT_FALSE(d->tbxQuickNotificationOn);

    ASSERT_EQ(d->pays_first.size(), 1u);
    EXPECT_FALSE(d->pays_first[0].isDefault);  // not read for the first-purchase list
    ASSERT_EQ(d->pays_coins.size(), 2u);
    const PayInfo& coins = d->pays_coins[1];
    EXPECT_EQ(coins.payID, "com.tamberline.quillhaven.coins.000002");
    EXPECT_EQ(coins.ticket, 2);
    EXPECT_EQ(coins.bonus, 30);
    EXPECT_EQ(coins.gems, 10);
    EXPECT_EQ(coins.coins, 1200000);
    EXPECT_EQ(coins.price, "$9.99");
    EXPECT_FLOAT_EQ(coins.money, 9.99f);
    EXPECT_TRUE(coins.isDefault);
    EXPECT_FALSE(d->pays_coins[0].isDefault);
    EXPECT_EQ(d->pays_gems.size(), 1u);
    EXPECT_EQ(d->pays_happyTime.size(), 1u);

    ASSERT_EQ(d->ads.size(), 1u);  // the secure list wins
    EXPECT_EQ(d->ads[0].imgName, "ad_coins.png");
    EXPECT_EQ(d->ads[0].imgUrl, "https://ads.example.test/ad_coins.png");
    EXPECT_EQ(d->ads[0].payID, "com.tamberline.quillhaven.coins.000002");
    ASSERT_EQ(d->freeAds.size(), 1u);  // only the FYBER advert
    EXPECT_EQ(d->freeAds[0].imgName, "free_fyber.png");
    EXPECT_EQ(d->freeAds[0].freeType, "FYBER");

    ASSERT_EQ(d->gameMaps.size(), 3u);
    EXPECT_EQ(d->gameMaps[0].gameId, 7);  // in the answer's order
    const GameInfo* africa = game(7);
    ASSERT_NE(africa, nullptr);
    EXPECT_EQ(africa->name, "africa");
    EXPECT_EQ(africa->displayName, "Africa");
    EXPECT_EQ(africa->player_owned, 1);
    EXPECT_TRUE(africa->isTour);
    EXPECT_FALSE(africa->isSatellite);
    EXPECT_TRUE(africa->isNew);
    EXPECT_EQ(africa->zipVersion, 3);
    EXPECT_EQ(africa->luaVersion, -1);
    EXPECT_EQ(africa->availableVersion, 600);
    EXPECT_EQ(africa->zipUrl, "https://cdn.example.test/zip/africa.zip");
    EXPECT_EQ(africa->gameUrl, "https://games.example.test/africa");
    // Nine billion does not fit in 32 bits, whose signed maximum is 2147483647, so jackpots need a
    // 64-bit type all the way from the JSON to this field.
    EXPECT_EQ(africa->jackpot, 9000000000LL);
    EXPECT_EQ(africa->collectionTime, 100);
    ASSERT_TRUE(africa->hasChampion);
    EXPECT_EQ(africa->champion.playerId, "777");
    EXPECT_EQ(africa->champion.tournamentId, 0);
    EXPECT_EQ(africa->champion.avatarId, "av777");
    EXPECT_EQ(africa->champion.playerName, "Champ");
    ASSERT_TRUE(africa->hasTournament);
    EXPECT_EQ(africa->tournament.tournamentId, 31);
    EXPECT_EQ(africa->tournament.jackPot, 5000000000LL);
    EXPECT_EQ(africa->tournament.endTime, 1767229200);
    EXPECT_EQ(africa->tournament.tourServerTime, 1767225600);

    const GameInfo* egypt = game(5);
    ASSERT_NE(egypt, nullptr);
    EXPECT_EQ(egypt->zipUrl, "http://cdn.example.test/zip/egypt.zip");
    EXPECT_TRUE(egypt->maintenance);
    EXPECT_TRUE(egypt->isSatellite);
    EXPECT_TRUE(egypt->isFeature);
    EXPECT_TRUE(egypt->isHighRoller);
    EXPECT_EQ(egypt->level_restriction, 5);
    EXPECT_FALSE(egypt->hasChampion);
    EXPECT_FALSE(egypt->hasTournament);
    EXPECT_EQ(egypt->jackpot, 0);
    // The same subtraction as for machine 7, with an end time of 0: 0 - 1767225600. The result is
    // not clamped, so code that reads collectionTime must expect negative values.
    EXPECT_EQ(egypt->collectionTime, -1767225600);  // nothing stored

    const GameInfo* gold = game(101);
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->isLua);
    EXPECT_EQ(gold->luaUrl, "https://cdn.example.test/lua/goldlua.zip");
    EXPECT_EQ(gold->luaVersion, 4);
    EXPECT_EQ(gold->iconName, "gold");
}

TEST_F(LobbyConfigTest, MaintenanceIsDecodedAnErrorIsNotAndNeitherFillsTheLobby) {
    // Markers for the refused answers below. If such an answer were read with defaults, the lists
    // would change size or the switch would turn false.
    dc()->pays_coins.resize(2);
    dc()->ads.resize(1);
    dc()->tbxQuickMatchOn = true;

    GetClassicSlotsListAPI* maintenance = decode(fixture("network/server_answer_maintenance.json"));
    EXPECT_TRUE(maintenance->isDecoded);
    EXPECT_TRUE(dc()->isMaintance);
    EXPECT_EQ(dc()->maintanceTime, 1767229200);
    EXPECT_TRUE(dc()->gameMaps.empty());

    dc()->isMaintance = false;
    // Three of these bodies are valid JSON whose root is an array, a string or a number, and the
    // last is not JSON at all. Each must leave isDecoded false and the markers as they were.
    for (const std::string& body :
         {fixture("network/server_answer_error.json"), std::string("[]"), std::string("\"ok\""),
          std::string("7"), std::string("<html>down</html>")}) {
        SCOPED_TRACE(body);
        GetClassicSlotsListAPI* error = decode(body);
        EXPECT_FALSE(error->isDecoded);
        EXPECT_FALSE(dc()->isMaintance);
        EXPECT_TRUE(dc()->gameMaps.empty());
        EXPECT_EQ(dc()->pays_coins.size(), 2u);
        EXPECT_EQ(dc()->ads.size(), 1u);
        EXPECT_TRUE(dc()->tbxQuickMatchOn);
    }
}

TEST_F(LobbyConfigTest, MachinesAndAdvertsWithUnsafeNamesOrPlainScriptArchivesAreDropped) {
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> change;
        std::vector<int> games;  // ids left, in order
        size_t ads;
    };
    // The index is the place in the answer, not the machine id: 0 is machine 7, 1 is machine 5 and
    // 2 is machine 101. The returned lambda outlives this call, so it captures by copy; key is
    // copied as a pointer, which holds because the callers pass string literals.
    auto setGame = [](int index, const char* key, const Json::Value& value) {
        return [=](Json::Value& v) { v["games"][index][key] = value; };
    };
    const Case cases[] = {
        {"as sent", [](Json::Value&) {}, {7, 5, 101}, 1},
        {"a machine named ../x", setGame(0, "name", "../x"), {5, 101}, 1},
        {"a machine named a/b", setGame(1, "name", "a/b"), {7, 101}, 1},
        {"a machine named ..\\x", setGame(1, "name", "..\\x"), {7, 101}, 1},
        {"a machine without a name", setGame(0, "name", ""), {5, 101}, 1},
        {"a machine whose name is a number", setGame(0, "name", 7), {5, 101}, 1},
        {"a script archive over plain http",
         [](Json::Value& v) {
             v["games"][2].removeMember("secure_lua_code_zip");
             v["games"][2]["lua_code_zip"] = "http://cdn.example.test/lua/goldlua.zip";
         },
         {7, 5},
         1},
        {"a script archive over http from a loopback host",
         [](Json::Value& v) { v["games"][2]["secure_lua_code_zip"] = "http://127.0.0.1:8080/goldlua.zip"; },
         {7, 5, 101},
         1},
        {"a script machine with an icon path", setGame(2, "icon_name", "../../icon"), {7, 5}, 1},
        {"an advert picture named ../x.png",
         [](Json::Value& v) { v["secure_ads"][0]["img"] = "../x.png"; },
         {7, 5, 101},
         0},
        {"entries that are not objects",
         [](Json::Value& v) {
             v["games"].append(3);
             v["secure_ads"].append("ad");
         },
         {7, 5, 101},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decode(mutated("lobby_api/lobby_config_ok.json", c.change));
        std::vector<int> ids;
        for (const GameInfo& g : dc()->gameMaps) ids.push_back(g.gameId);
        EXPECT_EQ(ids, c.games);
        EXPECT_EQ(dc()->ads.size(), c.ads);
    }
    EXPECT_TRUE(logHolds("machine 7 dropped, its name \"../x\" is not a plain folder name"));
    EXPECT_TRUE(logHolds("script machine 101 dropped, its archive is not served over https"));
}

TEST_F(LobbyConfigTest, EdgesOfTheAnswer) {
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> change;
        std::function<void()> before;
        std::function<void(DataCenter*)> check;
    };
    const Case cases[] = {
        {"server time at the happy-hour start", [](Json::Value& v) { v["server_time"] = 1767222000; },
         nullptr, [](DataCenter* d) { EXPECT_TRUE(d->isHappyTime); }},
        {"server time at the happy-hour end", [](Json::Value& v) { v["server_time"] = 1767229200; }, nullptr,
         [](DataCenter* d) { EXPECT_FALSE(d->isHappyTime); }},
        {"show_free without earn-free rows", [](Json::Value&) {}, [] { dc()->frees.clear(); },
         [](DataCenter* d) {
             EXPECT_FALSE(d->needShowFree);
             EXPECT_TRUE(d->freeAds.empty());
         }},
        {"the offer wall switched off", [](Json::Value&) {}, [] { dc()->frees[0].needShowOfferWall = false; },
         [](DataCenter* d) { EXPECT_TRUE(d->freeAds.empty()); }},
        {"no pays", [](Json::Value& v) { v.removeMember("pays"); },
         [] {
             // One row in each list beforehand, so that empty lists afterwards prove that an ok
             // answer without pays clears them. A refused answer, by contrast, leaves pays_coins
             // alone.
             dc()->pays_first.resize(1);
             dc()->pays_coins.resize(1);
             dc()->pays_gems.resize(1);
             dc()->pays_happyTime.resize(1);
         },
         [](DataCenter* d) {
             EXPECT_TRUE(d->pays_first.empty());
             EXPECT_TRUE(d->pays_coins.empty());
             EXPECT_TRUE(d->pays_gems.empty());
             EXPECT_TRUE(d->pays_happyTime.empty());
         }},
        {"no secure server address", [](Json::Value& v) { v["games"][0].removeMember("secure_url"); },
         nullptr,
         [](DataCenter* d) { EXPECT_EQ(d->gameMaps[0].gameUrl, "http://games.example.test/plain/africa"); }},
        {"wrong types read as defaults",
         [](Json::Value& v) {
             // A value of the wrong type costs only its own field, not the whole answer: isDecoded
             // stays true. Nothing is converted, so 2.5 gives zip version 0 rather than 2, and
             // true for tour reads as false.
             v["server_time"] = "soon";
             v["tbxQuickMatch"] = "yes";
             v["games"][0]["jackpot"] = "big";
             v["games"][0]["zip_version"] = 2.5;
             v["games"][0]["tour"] = true;
             v["games"][0]["champion"] = "nobody";
             v["pays"] = Json::Value(Json::arrayValue);
         },
         nullptr,
         [](DataCenter* d) {
             EXPECT_EQ(d->serverTime, 0);
             EXPECT_FALSE(d->tbxQuickMatchOn);
             EXPECT_EQ(d->gameMaps[0].jackpot, 0);
             EXPECT_EQ(d->gameMaps[0].zipVersion, 0);
             EXPECT_FALSE(d->gameMaps[0].isTour);
             EXPECT_FALSE(d->gameMaps[0].hasChampion);
             EXPECT_TRUE(d->pays_coins.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calling an empty std::function throws, so cases with a null before skip it. It has to
        // run ahead of decode, whose needShowFree and freeAds results depend on frees.
        if (c.before) c.before();
        EXPECT_TRUE(decode(mutated("lobby_api/lobby_config_ok.json", c.change))->isDecoded);
        c.check(dc());
        EarnFreeInfo fyber;
        fyber.freeID = "FYBER";
        fyber.needShowOfferWall = true;
        dc()->frees = {fyber};
    }
}

TEST_F(LobbyConfigTest, AMissingPlainAddressIsAFailedCheckAndReadsAsEmpty) {
    // Index 1 is machine 5 and index 2 the script machine 101. Both stay in the list with the
    // missing addresses read as empty, so code that uses an address must be ready for an empty
    // string.
    decode(mutated("lobby_api/lobby_config_ok.json", [](Json::Value& v) {
        v["games"][1].removeMember("game_url");
        v["games"][1].removeMember("zip_url");
        v["games"][2].removeMember("secure_lua_code_zip");
    }));
    ASSERT_EQ(dc()->gameMaps.size(), 3u);
    EXPECT_EQ(dc()->gameMaps[1].gameUrl, "");
    EXPECT_EQ(dc()->gameMaps[1].zipUrl, "");
    EXPECT_EQ(dc()->gameMaps[2].luaUrl, "");
    // The path and the numbers added to it are matched as text in the log, so a change to what the
    // failed checks report has to be made here too.
    const char* source = "jni/../../Classes/lobby_api/GetClassicSlotsListAPI function:decode line:";
    EXPECT_TRUE(logHolds("Assert failed: game url missing"));
    EXPECT_TRUE(logHolds(std::string(source) + "264"));
    EXPECT_TRUE(logHolds("Assert failed: zip file path missing"));
    EXPECT_TRUE(logHolds(std::string(source) + "257"));
    EXPECT_TRUE(logHolds("Assert failed: lua file path missing"));
    EXPECT_TRUE(logHolds(std::string(source) + "244"));
}

TEST_F(LobbyConfigTest, EachNewRequestEmptiesTheMachineListUntilItsAnswerComes) {
    decode(fixture("lobby_api/lobby_config_ok.json"));
    ASSERT_EQ(dc()->gameMaps.size(), 3u);
    // Nothing is decoded here: create alone empties the list. The decode and size check before it
    // are needed, as a list that was empty from the start would prove nothing.
    ASSERT_NE(GetClassicSlotsListAPI::create(nullptr), nullptr);
    EXPECT_TRUE(dc()->gameMaps.empty());
}

}  // namespace
