// The profile: the name change and the avatar display.
#include <cstdio>
#include <filesystem>

#include "ArtFixtures.h"
#include "LobbyTestSupport.h"
#include "art/Sprite.h"
#include "lobby_api/ProfileAPI.h"
#include "lua/LuaEngine.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"

using namespace lobby_api_test;
using testnet::Request;
using testnet::Response;

namespace {

class ProfileFixture : public LobbyFixture {
protected:
    ProfileFixture() { loggedIn(); }
};

struct Counter : eng::Ref {
    void onPost(eng::Ref*) { ++count; }
    int count = 0;
};

using NameChangeTest = ProfileFixture;

TEST_F(NameChangeTest, TheNameTravelsPercentEncodedAndOnlyAnOkAnswerWithStatus200ChangesIt) {
    const std::string name = "Lucky Ann & Co";
    const std::string path = "/user/updateName/token/tok/+ &=9/name/" + name;
    Response answer = Response::json(fixture("lobby_api/name_change_ok.json"));
    server.on("GET", path, [&](const Request&) { return answer; });
    Counter counter;
    eng::Notifier::getInstance()->addObserver(&counter, &Counter::onPost, "update_name");

    struct Case {
        const char* what;
        Response answer;
        std::string nameAfter;
        int posts;
    };
    const Case cases[] = {
        {"ok", Response::json(fixture("lobby_api/name_change_ok.json")), "Lucky Ann & Co", 1},
        {"ok with the server's spelling", Response::json(R"({"status": "ok", "name": "Lucky Ann"})"),
         "Lucky Ann", 1},
        // An "ok" that carries no name took the name asked for.
        {"ok without a name", Response::json(R"({"status": "ok"})"), "Lucky Ann & Co", 1},
        {"ok with a name that is not text", Response::json(R"({"status": "ok", "name": 7})"),
         "Lucky Ann & Co", 1},
        {"HTTP 500 with an ok body", Response::json(fixture("lobby_api/name_change_ok.json"), 500), "old", 0},
        {"an error answer", Response::json(fixture("network/server_answer_error.json")), "old", 0},
        {"not JSON", Response::text("fine"), "old", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        answer = c.answer;
        dc()->name = "old";
        counter.count = 0;
        Singleton<ProfileAPI>::getInstance()->updateName(name);
        ASSERT_TRUE(h.settle(10));
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.requests()[0].target,
                  "/user/updateName/token/tok%2F%2B%20%26%3D9/name/Lucky%20Ann%20%26%20Co");
        EXPECT_EQ(dc()->name, c.nameAfter);
        EXPECT_EQ(counter.count, c.posts);
    }
    eng::Notifier::getInstance()->removeAllObservers(&counter);
    EXPECT_TRUE(logNeverHolds("tok%2F"));
}

using AvatarTest = ProfileFixture;

TEST_F(AvatarTest, ACachedPictureTakesTheSpritesSizeAlongItsLongerSideAndAMissingOneIsAskedFor) {
    // The avatar folder is the engine's own when the Java side names none; the search path finds it.
    // The profile passes the player's avatar address, as the login answer gives it; the picture is
    // cached under the address's file name.
    eng::FileUtils::getInstance()->addSearchPath(m_dir.path() + "/");
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("123456.png.avatar"), 200, 100));
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("tall.png"), 100, 100));
    eng::Sprite* sprite = eng::Sprite::create(m_dir.file("tall.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(eng::Vec2(0.25f, 0.75f));
    Singleton<ProfileAPI>::getInstance()->showAvatar("https://avatars.example.test/a/123456.png?v=2#top",
                                                     sprite, false);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 0.75f);

    // A bare avatar id is its own file name.
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("123.avatar"), 100, 200));
    Singleton<ProfileAPI>::getInstance()->showAvatar("123", sprite, false);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.25f);  // 200 high where 100 were shown at 0.5
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 200);

    // Missing, or an address whose file name is not one plain segment (never a path outside the
    // avatar folder): left alone, or handed to the scripts as it is when a download is wanted.
    eng::LuaEngine* lua = eng::LuaEngine::getInstance();
    ASSERT_TRUE(lua->executeString(
        "asked = {} GameAPI = {downloadAvatar = function(url) asked[#asked + 1] = url end}"));
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("...avatar"), 400, 400));
    const std::string missing = "https://avatars.example.test/a/456.png";
    for (const std::string& url : {missing, std::string("https://avatars.example.test/a/.."),
                                   std::string("https://avatars.example.test/a/")}) {
        SCOPED_TRACE(url);
        Singleton<ProfileAPI>::getInstance()->showAvatar(url, sprite, false);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.25f);
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, 200);
    }
    Singleton<ProfileAPI>::getInstance()->showAvatar(missing, sprite, true);
    ASSERT_TRUE(lua->executeString("assert(#asked == 1 and asked[1] == '" + missing + "')"));
    Singleton<ProfileAPI>::getInstance()->showAvatar("https://avatars.example.test/a/..", sprite, true);
    ASSERT_TRUE(
        lua->executeString("assert(#asked == 2 and asked[2] == 'https://avatars.example.test/a/..')"));
    Singleton<ProfileAPI>::getInstance()->showAvatar("", sprite, true);
    ASSERT_TRUE(lua->executeString("assert(#asked == 2)"));
    eng::LuaEngine::shutdown();
}

}  // namespace
