// The login requests against a loopback lobby server: what the server receives, what the answer
// leaves in DataCenter and the settings, and what never reaches the log.
#include "lobby_api/LoginAPI.h"

#include <algorithm>
#include <map>

#include "LobbyTestSupport.h"

using namespace lobbytest;
using testnet::Request;
using testnet::Response;

namespace {

// What a login answer leaves behind, for comparing two decodings.
struct LoginState {
    // The members hold their own copies, not references into DataCenter, so a snapshot stays as it
    // was while later decodings change the live object. A new member has to be added in three
    // places, here, in of() and in operator==. Left out of the last, it would differ without any
    // test noticing.
    std::string playerId, name, token, avatar, viewServer, uploadServer, tour, games, updateUrl;
    std::int64_t coins = 0, gems = 0, experience = 0, maxXp = 0;
    int level = 0, spins = 0, available = 0, mustLast = 0, rateFreq = 0;
    bool levelUp = true, payUser = false;
    std::map<std::string, int> bought;

    // Reads the live DataCenter at the moment of the call, so where the call stands matters: after
    // seeding and before decoding for a "nothing changed" check, or between two decodings to
    // compare them. The guest id kept in the settings is not part of the snapshot, so the tests
    // check it on its own.
    static LoginState of(DataCenter* dc) {
        LoginState s;
        s.playerId = dc->playerId;
        s.name = dc->name;
        s.token = dc->token;
        s.avatar = dc->avatar;
        s.viewServer = dc->avatarViewServer;
        s.uploadServer = dc->avatarUploadServer;
        s.tour = dc->api_tour;
        s.games = dc->classic_slots_api;
        s.updateUrl = dc->update_url;
        s.coins = dc->getCoin();
        s.gems = dc->getGem();
        s.experience = dc->experience;
        s.maxXp = dc->level_max_xp;
        s.level = dc->level;
        s.spins = dc->lifetime_spins;
        s.available = dc->available_ver;
        s.mustLast = dc->must_last_ver;
        s.rateFreq = dc->rate_freq;
        s.levelUp = dc->level_up;
        s.payUser = dc->isPayUser;
        s.bought = dc->boughtProducts;
        return s;
    }
    // Compares each member, the bought products included. The tests use it inside EXPECT_TRUE, so
    // a failure tells only that the states differ, not which member did.
    bool operator==(const LoginState& o) const {
        return playerId == o.playerId && name == o.name && token == o.token && avatar == o.avatar &&
               viewServer == o.viewServer && uploadServer == o.uploadServer && tour == o.tour &&
               games == o.games && updateUrl == o.updateUrl && coins == o.coins && gems == o.gems &&
               experience == o.experience && maxXp == o.maxXp && level == o.level && spins == o.spins &&
               available == o.available && mustLast == o.mustLast && rateFreq == o.rateFreq &&
               levelUp == o.levelUp && payUser == o.payUser && bought == o.bought;
    }
};

// The names of an url-encoded body, in the order they were sent.
std::vector<std::string> fieldNames(const std::string& body) {
    std::vector<std::string> names;
    std::stringstream in(body);
    std::string field;
    // Splits at '&' and keeps what stands before the first '='. "adid=&appId=x" gives adid and
    // appId, so a field sent with an empty value still counts. A piece without '=' is kept whole,
    // because find() then returns npos, and empty pieces are skipped.
    while (std::getline(in, field, '&')) {
        if (!field.empty()) names.push_back(field.substr(0, field.find('=')));
    }
    return names;
}

// Adds a way to decode without the network, so that a test can run many answers through the
// decoder and look at DataCenter right after each one.
class LoginTest : public LobbyFixture {
protected:
    // Decodes `body` as a guest login answer without sending anything.
    LoginAPI* decodeGuest(const std::string& body) {
        // There is no caller to tell, as the request is never started.
        LoginAPI* login = LoginAPI::createGuest(nullptr);
        // GoogleTest's ASSERT macros need a function that returns void, so this helper can only
        // record the failure. The null check below then guards the decoding, and the caller gets
        // the null pointer back.
        EXPECT_NE(login, nullptr);
        if (login) login->decodeText(body);
        return login;
    }
};

TEST_F(LoginTest, GuestLoginPostsSignedFieldsInNameOrderAndFillsThePlayer) {
    const std::string answer = fixture("login_guest_ok.json");
    // The handler holds the answer by reference, so the string has to live for as long as requests
    // can still come in.
    server.on("POST", "/player/create", [&](const Request&) { return Response::json(answer); });
    // Set to the opposite of what is expected later, so the check that level_up is false proves
    // that the login cleared it.
    dc()->level_up = true;

    Caller caller;
    send(LoginAPI::createGuest(&caller));

    // A failed ASSERT inside send() leaves only send(), not this test. This check therefore stops
    // the test before it reads the first request of an empty list.
    ASSERT_EQ(server.requestCount("/player/create"), 1u);
    const Request r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    // The names have to arrive in alphabetical order. An empty field is still sent: playerId is in
    // this list although its value is checked to be empty below.
    EXPECT_EQ(fieldNames(r.body),
              (std::vector<std::string>{"adid", "appId", "appVer", "device", "key", "playerId", "uid"}));
    const std::string uid = PlatformAPI::getUUID();
    EXPECT_EQ(r.formValue("uid"), uid);
    EXPECT_EQ(r.formValue("appVer"), "622");
    EXPECT_EQ(r.formValue("device"), "1");
    EXPECT_EQ(r.formValue("appId"), "quillhaven");
    EXPECT_EQ(r.formValue("playerId"), "");
    // The signature covers only uid, appVer and device, in that order and with a comma before each
    // one. The remaining fields travel unsigned.
    EXPECT_EQ(r.formValue("key"), expectedKey(",uid=" + uid + ",appVer=622,device=1"));

    ASSERT_EQ(caller.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(caller.decoded);
    DataCenter* d = dc();
    EXPECT_EQ(d->playerId, "123456");
    // The balance and the two experience values are larger than 2147483647, so a decoder that
    // passed them through a signed 32-bit integer would fail here.
    EXPECT_EQ(d->getCoin(), 5000000000LL);
    EXPECT_EQ(d->getGem(), 42);
    EXPECT_EQ(d->level, 12);
    EXPECT_EQ(d->experience, 3400000000LL);
    EXPECT_EQ(d->level_max_xp, 4000000000LL);
    EXPECT_EQ(d->lifetime_spins, 987);
    EXPECT_EQ(d->name, "Guest 123456");
    EXPECT_EQ(d->token, "tok-3f9a1c77e2");
    EXPECT_FALSE(d->level_up);
    EXPECT_EQ(d->avatar, "https://avatars.example.test/a/123456.png");
    EXPECT_EQ(d->avatarViewServer, "https://avatars.example.test/view/");
    EXPECT_EQ(d->avatarUploadServer, "https://avatars.example.test/upload");
    EXPECT_EQ(d->available_ver, 630);
    EXPECT_EQ(d->must_last_ver, 600);
    EXPECT_EQ(d->update_url, "https://store.example.test/quillhaven");
    EXPECT_EQ(d->rate_freq, 7);
    EXPECT_EQ(d->api_tour, "https://tour.example.test/api");
    EXPECT_EQ(d->classic_slots_api, "https://games.example.test/api");
    EXPECT_EQ(d->boughtProducts, (std::map<std::string, int>{{"com.tamberline.quillhaven.coins.000001", 1},
                                                             {"com.tamberline.quillhaven.first.000002", 1}}));
    EXPECT_TRUE(d->isPayUser);
    // The guest id is on disk at once: a crash right after the login keeps the account.
    EXPECT_EQ(h.flushedSettings()->getStringForKey("guestPlayerId"), "123456");

    // The login scene's part of the same answer.
    int code = -1;
    // Runs after the login decoding on purpose. Both write rate_freq, which goes from 7 to 9 here,
    // so whichever runs last decides the value.
    EXPECT_TRUE(LoginAPI::readSceneSettings(answer, &code));
    EXPECT_EQ(d->rate_freq, 9);
    EXPECT_EQ(d->rate_type, 2);
    EXPECT_EQ(d->rate_limit, 20);
    EXPECT_EQ(d->applovin_interval, 25);
    EXPECT_TRUE(d->show_tapjoy);
    ASSERT_EQ(d->frees.size(), 2u);
    EXPECT_EQ(d->frees[0].freeID, "FYBER");
    EXPECT_EQ(d->frees[0].rate, 60);
    EXPECT_EQ(d->frees[0].click, 3);
    EXPECT_EQ(d->frees[0].active, 4);
    EXPECT_TRUE(d->frees[0].needShowOfferWall);
    EXPECT_FALSE(d->frees[1].needShowOfferWall);

    // Neither the token nor the signature is written to the log.
    EXPECT_TRUE(logHolds("content -> "));
    EXPECT_TRUE(logNeverHolds("tok-3f9a1c77e2"));
    EXPECT_TRUE(logNeverHolds(r.formValue("key")));
    EXPECT_TRUE(logHolds("URL = " + server.url("/player/create") + "?uid="));
}

// DataCenter is not reset between the two passes. A decoder that added to the bought products
// instead of replacing them would turn each count of 1 into 2, and the comparison would fail.
TEST_F(LoginTest, DecodingTheSameAnswerTwiceLeavesTheSameState) {
    const std::string answer = fixture("login_guest_ok.json");
    decodeGuest(answer);
    const LoginState once = LoginState::of(dc());
    decodeGuest(answer);
    EXPECT_TRUE(LoginState::of(dc()) == once);
    EXPECT_EQ(h.settings().getStringForKey("guestPlayerId"), "123456");
}

TEST_F(LoginTest, AnswerVariants) {
    // One row makes one change to the good answer and checks only what that change affects. The
    // text names the row in a failure message.
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> change;
        std::function<void(DataCenter*)> check;
    };
    // The large player id is 2^53 + 1, which a double cannot hold: a detour through floating point
    // would give 9007199254740992. The level of 2^31 is one more than a 32-bit int can hold and
    // has to read as 0, not wrap to a negative number.
    const Case cases[] = {
        {"playerId as a text", [](Json::Value& v) { v["playerId"] = "123456"; },
         [](DataCenter* d) { EXPECT_EQ(d->playerId, "123456"); }},
        {"playerId beyond 32 bits", [](Json::Value& v) { v["playerId"] = Json::Int64(9007199254740993LL); },
         [](DataCenter* d) { EXPECT_EQ(d->playerId, "9007199254740993"); }},
        {"a secure avatar wins",
         [](Json::Value& v) { v["secure_avatar"] = "https://secure.example.test/a.png"; },
         [](DataCenter* d) { EXPECT_EQ(d->avatar, "https://secure.example.test/a.png"); }},
        {"only a plain tournament base", [](Json::Value& v) { v.removeMember("tour_api_secure"); },
         [](DataCenter* d) { EXPECT_EQ(d->api_tour, "http://tour.example.test/plain"); }},
        {"no pays: nothing bought, the pay flag stays", [](Json::Value& v) { v.removeMember("pays"); },
         [](DataCenter* d) {
             EXPECT_TRUE(d->boughtProducts.empty());
             EXPECT_TRUE(d->isPayUser);  // set before the answer
         }},
        {"wrong types read as defaults",
         [](Json::Value& v) {
             // The values are near misses on purpose. A level of "12" as text must not be
             // converted to 12, although a playerId sent as text is accepted in the first row.
             v["credits"] = "lots";
             v["level"] = "12";
             v["experience"] = Json::Value(Json::arrayValue);
             v["name"] = 5;
             v["app"] = "new";
             v["pays"] = "none";
         },
         [](DataCenter* d) {
             EXPECT_EQ(d->getCoin(), 77);  // a balance moves only with a number
             EXPECT_EQ(d->level, 0);
             EXPECT_EQ(d->experience, 0);
             EXPECT_EQ(d->name, "");
             EXPECT_EQ(d->available_ver, 0);
             EXPECT_TRUE(d->boughtProducts.empty());
         }},
        {"level of 2^31", [](Json::Value& v) { v["level"] = Json::Int64(2147483648LL); },
         [](DataCenter* d) { EXPECT_EQ(d->level, 0); }},
        {"no player id keeps the stored one", [](Json::Value& v) { v.removeMember("playerId"); },
         [](DataCenter* d) { EXPECT_EQ(d->playerId, "42"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the same known player. The seeds 42 and 77 differ from the answer's
        // 123456 and 5000000000, so a kept value can be told from a written one.
        dc()->resetForTest();
        dc()->playerId = "42";
        dc()->setCoin(77);
        dc()->isPayUser = true;
        decodeGuest(mutated("login_guest_ok.json", c.change));
        c.check(dc());
    }
}

TEST_F(LoginTest, MissingBaseAddressesAreFailedChecksNotCrashes) {
    // All four keys have to go. With only the secure tournament address missing, the plain one is
    // used instead, as the answer variants show, and the check for a missing address would not
    // fire.
    decodeGuest(mutated("login_guest_ok.json", [](Json::Value& v) {
        for (const char* key :
             {"tour_api", "tour_api_secure", "classic_slots_api", "classic_slots_api_secure"}) {
            v.removeMember(key);
        }
    }));
    EXPECT_EQ(dc()->api_tour, "");
    EXPECT_EQ(dc()->classic_slots_api, "");
    EXPECT_EQ(dc()->playerId, "123456");  // the rest of the answer still counts
    const auto lines = h.log().lines();
    // Matches a whole log line, where logHolds() is content with a part of one.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Assert failed: tour url missing"));
    // The place is compared as literal text, number included, so it must stay the same when the
    // decoder is edited. Message and place are looked up separately, and their order is not
    // checked.
    EXPECT_TRUE(has("jni/../../Classes/lobby_api/LoginAPI function:decode line:135"));
    EXPECT_TRUE(has("Assert failed: url_prefix is missing"));
    EXPECT_TRUE(has("jni/../../Classes/lobby_api/LoginAPI function:decode line:146"));
}

TEST_F(LoginTest, AnswersThatAreNotAnOkObjectChangeNothing) {
    // Works on the raw text because mutated() writes its result with a JSON writer, which cannot
    // produce a malformed number such as 05000. It relies on the exact spacing in the fixture. If
    // that text is not found, the check fails and the body comes back unchanged.
    const auto withCredits = [](const std::string& token) {
        std::string body = fixture("login_guest_ok.json");
        const std::string was = "\"credits\": 5000000000";
        const size_t at = body.find(was);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) body.replace(at, was.size(), "\"credits\": " + token);
        return body;
    };
    struct Case {
        const char* what;
        std::string body;
        bool decoded;
    };
    // The error answer counts as decoded although it changes nothing: for a login, isDecoded tells
    // that the text was a readable JSON object, not that the server said ok.
    const Case cases[] = {
        {"an error answer", fixture("server_answer_error.json"), true},
        {"an array", "[]", false},
        {"a text", "\"ok\"", false},
        {"a number", "42", false},
        {"not JSON", "<html>502</html>", false},
        {"trailing garbage", fixture("login_guest_ok.json") + "x", false},
        // jsoncpp alone reads a lone minus as 0 and would empty the player's balance.
        {"a lone minus for the credits", withCredits("-"), false},
        {"a leading zero in the credits", withCredits("05000"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dc()->resetForTest();
        dc()->playerId = "42";
        dc()->setCoin(777);
        // Taken after the seeding, so the comparison covers the seeded id and balance along with
        // the rest.
        const LoginState before = LoginState::of(dc());
        LoginAPI* login = decodeGuest(c.body);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->isDecoded, c.decoded);
        EXPECT_TRUE(LoginState::of(dc()) == before);
        // A refused answer must leave no guest id in the settings either, which the snapshot would
        // not show.
        EXPECT_FALSE(h.settings().hasKey("guestPlayerId"));
    }
    int code = 0;
    // The return value is false, yet the server's error code still comes out through the pointer.
    EXPECT_FALSE(LoginAPI::readSceneSettings(fixture("server_answer_error.json"), &code));
    EXPECT_EQ(code, 190);
}

TEST_F(LoginTest, FacebookLoginSendsTheTokenAndKeyInTheAddressButNeverToTheLog) {
    server.on("GET", "/player/login_facebook_mobile",
              [](const Request&) { return Response::json(fixture("login_guest_ok.json")); });
    // The id and the access token hold characters that mean something in a query. Sent unencoded,
    // the '&' in "EAAB/x+y=z&at=1" would end the value and start a second field named at, and the
    // '+' could be read as a space.
    dc()->playerId = "55 & 56";
    const std::string accessToken = "EAAB/x+y=z&at=1";
    Caller caller;
    LoginAPI* login = LoginAPI::createFacebook(&caller, accessToken);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getType(), LoginAPI::kTypeFacebook);
    send(login);

    ASSERT_EQ(server.requestCount("/player/login_facebook_mobile"), 1u);
    const Request r = server.requests()[0];
    EXPECT_EQ(r.method, "GET");
    // Unlike the guest login, the uid is sent here but is not part of the signed text.
    const std::string key = expectedKey(",appVer=622,device=1");
    std::vector<std::string> names;
    for (const auto& field : r.query) names.push_back(field.first);
    // This request keeps its own field order, not the alphabetical one of the guest login.
    EXPECT_EQ(names, (std::vector<std::string>{"at", "uid", "device", "appVer", "key", "playerId", "appId"}));
    EXPECT_EQ(r.queryValue("at"), accessToken);
    EXPECT_EQ(r.queryValue("uid"), PlatformAPI::getUUID());
    EXPECT_EQ(r.queryValue("device"), "1");
    EXPECT_EQ(r.queryValue("appVer"), "622");
    EXPECT_EQ(r.queryValue("key"), key);
    EXPECT_EQ(r.queryValue("playerId"), "55 & 56");
    EXPECT_EQ(r.queryValue("appId"), "quillhaven");
    EXPECT_EQ(caller.events, std::vector<std::string>{"finished"});
    EXPECT_EQ(dc()->playerId, "123456");

    EXPECT_TRUE(logHolds("urlData -> "));
    // The first four characters are enough and catch more than the whole token would:
    // percent-encoding leaves letters alone, so they would show up in the plain and in the encoded
    // form.
    EXPECT_TRUE(logNeverHolds("EAAB"));
    EXPECT_TRUE(logNeverHolds(key));
    EXPECT_TRUE(logNeverHolds("tok-3f9a1c77e2"));
}

TEST_F(LoginTest, AFailedTransferReachesTheCallerAndChangesNothing) {
    // Stopped before the request is made, so there is no answer to decode. The caller must hear
    // exactly one event, "failed", with no "finished" beside it.
    server.stop();
    dc()->playerId = "42";
    Caller caller;
    send(LoginAPI::createGuest(&caller));
    EXPECT_EQ(caller.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(dc()->playerId, "42");
}

}  // namespace
