// The demo lobby server, started as a process: it answers every lobby request the client makes,
// refuses a wrong signature, serves the machines' archives, and a client logs in and decodes the
// lobby configuration against it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "DemoProcess.h"
#include "LobbyTestSupport.h"
#include "Sanitized.h"
#include "art/Image.h"
#include "download/CurlDown.h"
#include "download/DownloadMgr.h"
#include "lobby/MachinePackage.h"
#include "lobby_api/CollectBonusAPI.h"
#include "lobby_api/CollectMysteryGiftAPI.h"
#include "lobby_api/DailyRouletteAPI.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "lobby_api/GetMysteryGiftAPI.h"
#include "lobby_api/GetNextBonusTimeAPI.h"
#include "lobby_api/GetRouletteAPI.h"
#include "lobby_api/GetTournamentInfoAPI.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "lobby_api/LoginAPI.h"
#include "lobby_api/PostLuaErrLogAPI.h"
#include "lobby_api/ProfileAPI.h"
#include "match/GetLastRankApi.h"
#include "match/TourPrize.h"
#include "network/HttpClient.h"
#include "services/Notifier.h"
#include "util/SafePath.h"
#include "util/ServerJson.h"

// Each test starts the demo server as its own process, points the app's settings at the address
// the server prints, and then drives the real client code against it over HTTPS. Answers land in
// the shared DataCenter, on the request objects or in the server's log, and the tests read all
// three. start() has to succeed before the first request, and a login has to come before the
// requests that need its token. A separate libcurl client sends what the game never would, such as
// 100 MB bodies. The tests are built only when QH_DEMO_SERVER names the server program.
extern char** environ;

namespace {

using namespace lobby_api_test;

#ifdef QH_DEMO_SERVER

// Holds the server process, its temporary folder and the harness that completes requests.
// DataCenter, AppConfig, DownloadMgr and HttpSettings are shared by the whole test program, so the
// constructor and destructor set them up and put them back around each test.
class DemoServerTest : public ::testing::Test, protected FreshState {
protected:
    // The arguments go to the server's command line. They must be known here because the process
    // is set up in the member initialiser, before a derived class's body runs. The signing secret
    // travels in the environment and is the one start() writes into the client's settings.
    explicit DemoServerTest(std::vector<std::string> args = {})
        : demo{QH_DEMO_SERVER,
               dir.file("demo.log"),
               {std::string("QH_SIGNING_SECRET=") + secret()},
               std::move(args)} {
        dc()->resetForTest();
        // The client has to trust the test CA before the first HTTPS request.
        HttpSettings::setCaBundlePath(testnet::caFile());
    }
    // Members are destroyed after this body, so the server is still there while outstanding
    // requests settle. The CA path and the settings are cleared only after that, when no request
    // needs them.
    ~DemoServerTest() override {
        Singleton<DownloadMgr>::getInstance()->resetForTest();
        EXPECT_TRUE(h.settle(10));
        HttpSettings::setCaBundlePath("");
        eng::LogCapture quiet;
        static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // forgets what the test loaded
    }

    // Starts the server and points the app's settings at it; the lobby root, or empty.
    std::string start() {
        // Waits up to 20 seconds for the printed address. An empty root means the server never
        // reported one, and callers stop there.
        const std::string root = demo.listeningRoot(std::chrono::seconds(20));
        if (root.empty()) return std::string();
        const std::string path = dir.file("app.json");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before load reads it. The root ends in a slash; tests append paths such as
        // "api" directly.
        std::ofstream(path) << "{\"lobby_root\": \"" << root << "\", \"signing_secret\": \"" << secret()
                            << "\"}";
        eng::LogCapture quiet;
        EXPECT_TRUE(Singleton<AppConfig>::getInstance()->load(path));
        return root;
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // The server's log once it holds `line` (it logs some requests a moment later), or after 5 s.
    std::string logOnceItHolds(const std::string& line) {
        // Reads the whole file again every 20 ms. On timeout it returns what was there last, so
        // callers still have to look for their line.
        std::string log;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(dir.file("demo.log"));
            std::ostringstream text;
            text << in.rdbuf();
            log = text.str();
            if (log.find(line) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return log;
    }

    // `address` answers 200 with a PNG of at most 128 x 128.
    void expectSmallPicture(const std::string& address) {
        SCOPED_TRACE(address);
        struct Picture : ZQHTTPRequestDelegate {
            void requestFinished(ZQHTTPRequest* request) override {
                status = request->getResponseStatusCode();
                body = request->getResponseString();
            }
            long status = 0;
            std::string body;
        } picture;
        ZQHTTPRequest* fetch =
            ZQHTTPRequest::createWithUrl(&picture, address.c_str(), ZQHTTPRequest::kMethodGet);
        ASSERT_NE(fetch, nullptr);
        fetch->start();
        ASSERT_TRUE(h.settle(10));
        EXPECT_EQ(picture.status, 200);
        eng::Image image;
        ASSERT_TRUE(image.initWithImageData(picture.body.data(), picture.body.size()));
        EXPECT_EQ(image.getFormat(), eng::Image::Format::Png);
        EXPECT_LE(image.getWidth(), 128);
        EXPECT_LE(image.getHeight(), 128);
    }

    // Sends `request` and keeps it past its answer, for what it decoded; the caller's events tell
    // how it ended.
    template <class Request>
    eng::RefPtr<Request> kept(Request* request, Caller& caller) {
        // The reference is taken before the request starts, because it could otherwise be gone
        // once it has finished. A null request gives a null reference and leaves the caller's
        // events empty, so tests check the events before they use the result.
        eng::RefPtr<Request> held(request);
        if (request) send(request, caller);
        return held;
    }

    // True means that the exchange ended with exactly one "finished" event, whatever the HTTP
    // status: a 403 also returns true. Tests therefore check status and decoded separately. The
    // caller must be the delegate the request was created with, or its events stay empty.
    bool send(BaseNetworkRequest* request, Caller& caller) {
        if (!request) return false;
        request->start();
        return h.settle(10) && caller.events == std::vector<std::string>{"finished"};
    }

    // The order matters: demo is built from a path in dir, and destruction runs backwards, so the
    // folder goes last, after the process that writes its log there.
    testing_support::TempDir dir;
    testing_support::DemoProcess demo;
    testing_support::Harness h;
};

// Walks through a whole session in the order a client needs: login, lobby, the token requests, the
// name change and the downloads. Later steps use the token, addresses and machine list that
// earlier answers left in DataCenter.
TEST_F(DemoServerTest, AClientLogsInDecodesTheLobbyAndUsesEveryRequest) {
    ASSERT_TRUE(demo.started());
    const std::string root = start();
    ASSERT_FALSE(root.empty()) << "the server did not print its address";
    // The prefix is 18 characters long; the port after it is left open.
    EXPECT_EQ(root.compare(0, 18, "https://127.0.0.1:"), 0) << root;

    Caller login;
    ASSERT_TRUE(send(LoginAPI::createGuest(&login), login));
    ASSERT_TRUE(login.decoded);
    EXPECT_FALSE(dc()->playerId.empty());
    EXPECT_FALSE(dc()->token.empty());
    EXPECT_EQ(dc()->classic_slots_api, root + "api");
    const std::string playerId = dc()->playerId;

    // Logging in again on the same device is the same player.
    Caller again;
    ASSERT_TRUE(send(LoginAPI::createGuest(&again), again));
    EXPECT_EQ(dc()->playerId, playerId);

    Caller lobby;
    ASSERT_TRUE(send(RLM_API::GetClassicSlotsListAPI::create(&lobby), lobby));
    ASSERT_TRUE(lobby.decoded);
    EXPECT_EQ(lobby.status, 200);
    // Twenty numbered machines and the script machine at index 20. The size is asserted because
    // fixed indices are used from here on.
    ASSERT_EQ(dc()->gameMaps.size(), 21u);
    // Game n sits at index n - 1, so gameMaps[6] is game 7, africa, and gameMaps[3] is game 4.
    for (int id = 1; id <= 20; ++id) EXPECT_EQ(dc()->gameMaps[id - 1].gameId, id);
    EXPECT_EQ(dc()->gameMaps[6].name, "africa");
    EXPECT_TRUE(dc()->gameMaps[20].isLua);
    EXPECT_TRUE(dc()->isHappyTime);
    EXPECT_FALSE(dc()->pays_coins.empty());
    EXPECT_EQ(dc()->ads.size(), 1u);

    // Zeus's last tournament has a champion, and the server serves the champion's picture.
    const GameInfo& zeus = dc()->gameMaps[3];
    ASSERT_TRUE(zeus.hasChampion);
    EXPECT_EQ(zeus.champion.gameId, 4);
    EXPECT_EQ(zeus.champion.playerName, "Reel Queen");
    EXPECT_EQ(zeus.champion.avatarId, root + "avatars/champion.png");
    // The id has to be usable as a single path segment.
    EXPECT_TRUE(SafePath::isPlainSegment(zeus.champion.playerId)) << zeus.champion.playerId;
    for (const GameInfo& game : dc()->gameMaps) EXPECT_EQ(game.hasChampion, game.gameId == 4) << game.name;
    expectSmallPicture(zeus.champion.avatarId);

    struct Step {
        const char* what;
        std::function<BaseNetworkRequest*(ZQHTTPRequestDelegate*)> create;
    };
    // The wheel's configuration comes before its spin and the gift list before the collect, as in
    // the game. A fresh Caller per step keeps the events of one request out of the next check.
    const Step steps[] = {
        {"time until the bonus",
         [](ZQHTTPRequestDelegate* d) { return RLM_API::GetNextBonusTimeAPI::create(d); }},
        {"bonus collect", [](ZQHTTPRequestDelegate* d) { return RLM_API::CollectBonusAPI::create(d); }},
        {"wheel configuration", [](ZQHTTPRequestDelegate* d) { return GetRouletteAPI::create(d); }},
        {"wheel spin", [](ZQHTTPRequestDelegate* d) { return DailyRouletteAPI::create(d); }},
        {"gift list", [](ZQHTTPRequestDelegate* d) { return GetMysteryGiftAPI::create(d); }},
        {"gift collect", [](ZQHTTPRequestDelegate* d) { return CollectMysteryGiftAPI::create(d); }},
        {"tournament info", [](ZQHTTPRequestDelegate* d) { return GetTournamentInfoAPI::create(d); }},
        {"user info", [](ZQHTTPRequestDelegate* d) { return GetUserInfoAPI::create(d); }},
        {"error log", [](ZQHTTPRequestDelegate* d) { return PostLuaErrLogAPI::create(d, "demo error"); }},
    };
    // Read after the login and before the paying steps, so the later comparison covers what those
    // steps credited.
    const std::int64_t coinsBefore = dc()->getCoin();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Caller caller;
        ASSERT_TRUE(send(s.create(&caller), caller));
        EXPECT_EQ(caller.status, 200);
        EXPECT_TRUE(caller.decoded);
    }
    EXPECT_GT(dc()->getCoin(), coinsBefore);  // bonus, wheel and gift each paid out
    EXPECT_GT(dc()->getSpecialBonusTimeout(), 0);
    EXPECT_EQ(dc()->rouletteValues.size(), 16u);
    EXPECT_FALSE(dc()->mysteryGifts.empty());
    EXPECT_EQ(dc()->playerId, playerId);

    // The name change, through the game's other HTTP client.
    Singleton<ProfileAPI>::getInstance()->updateName("Lucky Player");
    // This client takes no Caller here, so settling is the only wait and the changed name in
    // DataCenter is the sign of success.
    ASSERT_TRUE(h.settle(10));
    EXPECT_EQ(dc()->name, "Lucky Player");

    // A machine's art archive and the script machine's archive unpack into the storage folder.
    CurlDown::RetryPolicy quick;
    // The retry policy is shared by all downloads. The short delay keeps a retry from slowing the
    // test, and the default is put back after the downloads.
    quick.firstDelay = std::chrono::milliseconds(1);
    CurlDown::setRetryPolicy(quick);
    // The trailing slash is needed because folder and file names are appended as they are.
    const std::string storage = dir.file("storage") + "/";
    std::filesystem::create_directories(storage);
    DownloadMgr* mgr = Singleton<DownloadMgr>::getInstance();
    mgr->setStorageFolder(storage);
    int finished = 0;
    // The observer lives on the stack, so it has to be removed from the notifier before this test
    // returns. It is added before the first download so that no notification is missed.
    struct Observer : eng::Ref {
        int* count = nullptr;
        void onFinished(eng::Ref*) { ++*count; }
    } observer;
    observer.count = &finished;
    eng::Notifier::getInstance()->addObserver(&observer, &Observer::onFinished, "DOWNLOAD_FINISHED");
    mgr->download(dc()->gameMaps[6].zipUrl);
    mgr->download(dc()->gameMaps[20].luaUrl);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs frames until both downloads have reported. The deadline turns a lost notification into
    // a failed count instead of a test that hangs.
    while (finished < 2 && std::chrono::steady_clock::now() < deadline) {
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    eng::Notifier::getInstance()->removeAllObservers(&observer);
    CurlDown::setRetryPolicy(CurlDown::RetryPolicy());
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(std::filesystem::exists(storage + "africa/1"));
    EXPECT_TRUE(std::filesystem::exists(storage + "goldlua/1"));
    // The archive itself is removed once it is unpacked.
    EXPECT_FALSE(std::filesystem::exists(storage + "africa.zip"));
    // The archive holds every file the lobby looks for before it opens the machine.
    EXPECT_TRUE(MachinePackage::checkFiles(dc()->gameMaps[6], storage));

    // The demo logs every request (files a moment later), never the token or a signature.
    const std::string log = logOnceItHolds("demo: GET /lua/goldlua.zip");
    // The bonus line is matched only up to the player id, since the values after it differ from
    // run to run. The name appears with a plain space, so the log shows the decoded path.
    for (const char* line : {"demo: POST /player/create -> 200", "demo: GET /player/collectbonus?playerId=",
                             "demo: GET /user/updateName/token/***/name/Lucky Player -> 200",
                             "demo: GET /zip/africa.zip", "demo: GET /lua/goldlua.zip"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find(dc()->token), std::string::npos);
}

// The server answers, but refuses the signature. start() runs first for the address and loads the
// right secret; the second settings file keeps that address and replaces the secret. Both logins
// and both bonus requests are signed, so all four must get 403.
TEST_F(DemoServerTest, AWrongKeyIsRefusedWithAnErrorStatus) {
    ASSERT_TRUE(demo.started());
    const std::string root = start();
    ASSERT_FALSE(root.empty());
    // The client signs with another secret than the server's.
    const std::string path = dir.file("wrong.json");
    std::ofstream(path) << "{\"lobby_root\": \"" << root
                        << "\", \"signing_secret\": \"WrongWrongWrongWrongWrongWrong12\"}";
    {
        eng::LogCapture quiet;
        ASSERT_TRUE(Singleton<AppConfig>::getInstance()->load(path));
    }
    // A known id, so that an id taken from the refused login would show.
    dc()->playerId = "42";
    Caller login;
    ASSERT_TRUE(send(LoginAPI::createGuest(&login), login));
    EXPECT_EQ(login.status, 403);
    EXPECT_EQ(dc()->playerId, "42");  // an error answer changes nothing
    EXPECT_TRUE(dc()->token.empty());

    Caller facebook;
    ASSERT_TRUE(send(LoginAPI::createFacebook(&facebook, "fb-token"), facebook));
    EXPECT_EQ(facebook.status, 403);
    Caller bonus;
    ASSERT_TRUE(send(RLM_API::CollectBonusAPI::create(&bonus), bonus));
    EXPECT_EQ(bonus.status, 403);
    Caller next;
    ASSERT_TRUE(send(RLM_API::GetNextBonusTimeAPI::create(&next), next));
    EXPECT_EQ(next.status, 403);
}

// A plain libcurl client on one handle (one connection for all its requests), trusting the test CA.
class PlainClient {
public:
    // An "Expect:" header without a value makes libcurl leave that header out, so it sends the
    // body without first waiting for the server's consent. libcurl does not copy header lists, so
    // both live as long as the handle.
    PlainClient() {
        m_curl = curl_easy_init();
        m_noExpect = curl_slist_append(nullptr, "Expect:");
        m_chunked = curl_slist_append(nullptr, "Transfer-Encoding: chunked");
    }
    ~PlainClient() {
        curl_slist_free_all(m_noExpect);
        curl_slist_free_all(m_chunked);
        curl_easy_cleanup(m_curl);
    }
    // The handle and the lists are freed in the destructor; a copy would free them twice.
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;

    // The HTTP status, 0 when the transfer failed.
    long get(const std::string& url) {
        return perform(url, [](CURL*) {});
    }
    long post(const std::string& url, const std::string& form) {
        return perform(url, [&](CURL* c) {
            // libcurl keeps only the pointer to the form. That is enough here, because perform
            // returns after the transfer is over and the form outlives it.
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, form.c_str());
        });
    }
    // A body of `size` bytes made as it is sent, announced and sent at once, or chunked.
    long postGenerated(const std::string& url, curl_off_t size, bool chunked) {
        // Has to be set before the transfer, since generate counts it down to know when the body
        // ends.
        m_left = size;
        return perform(url, [&](CURL* c) {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_READFUNCTION, &PlainClient::generate);
            curl_easy_setopt(c, CURLOPT_READDATA, this);
            // With a size set, the server can refuse on the Content-Length alone. A chunked body
            // announces no size, so the server has to count what arrives.
            if (chunked) {
                curl_easy_setopt(c, CURLOPT_HTTPHEADER, m_chunked);
            } else {
                curl_easy_setopt(c, CURLOPT_HTTPHEADER, m_noExpect);
                curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, size);
            }
        });
    }

private:
    // Claims every byte as handled; a smaller number would make libcurl abort the transfer.
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }
    // Fills libcurl's buffer with at most what is left, so a body of any size needs no memory of
    // its own. When m_left reaches 0 it returns 0, which libcurl takes as the end of the body.
    static size_t generate(char* buffer, size_t size, size_t count, void* user) {
        auto* self = static_cast<PlainClient*>(user);
        const size_t n = static_cast<size_t>(std::min<curl_off_t>(self->m_left, size * count));
        std::memset(buffer, 'x', n);
        self->m_left -= n;
        return n;
    }
    long perform(const std::string& url, const std::function<void(CURL*)>& setUp) {
        // Clears the options of the last request, so a POST does not carry over into the next GET,
        // but keeps the open connection for reuse.
        curl_easy_reset(m_curl);
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, testnet::caFile());
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 60L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &PlainClient::discard);
        // Runs after the common options, so a request can override them.
        setUp(m_curl);
        long status = 0;
        // libcurl counts an answer such as 413 as a successful transfer unless told otherwise, so
        // the status is returned for it too. A broken connection or the 60 second timeout leaves
        // 0.
        if (curl_easy_perform(m_curl) == CURLE_OK) curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    CURL* m_curl = nullptr;
    curl_slist* m_noExpect = nullptr;
    curl_slist* m_chunked = nullptr;
    curl_off_t m_left = 0;
};

// A sanitizer's allocator keeps freed memory aside on purpose: the figures would say nothing.
constexpr bool kMemoryFiguresMeanSomething = !testing_support::kSanitized;

// Measures the server's resident memory at four points: after a first request, after two bodies of
// 100 MB, after 1,000 mixed requests and after 5,000.
TEST_F(DemoServerTest, LargeBodiesAreRefusedAndItsMemoryStaysFlatUnderLoad) {
    ASSERT_TRUE(demo.started());
    const std::string root = start();
    ASSERT_FALSE(root.empty());
    Caller login;
    ASSERT_TRUE(send(LoginAPI::createGuest(&login), login));
    ASSERT_TRUE(login.decoded);
    const std::string lobby = dc()->classic_slots_api + "/app/lobbyConfigure.reskin?token=" + dc()->token;

    PlainClient client;
    // One request before the first reading, so the cost of the first connection is already in the
    // baseline.
    ASSERT_EQ(client.get(lobby), 200);
    const long atStart = demo.residentKb();
    // A reading of 0 would make the later comparisons meaningless.
    ASSERT_GT(atStart, 0);
    const curl_off_t hundredMb = 100 << 20;
    EXPECT_EQ(client.postGenerated(root + "records/upclientlog", hundredMb, false), 413);
    EXPECT_EQ(client.postGenerated(root + "records/upclientlog", hundredMb, true), 413);
    const long afterLargeBodies = demo.residentKb();
    // The connection and the server go on serving.
    EXPECT_EQ(client.get(lobby), 200);

    // The game's requests, error logs of a few kilobytes and stray paths, over and over.
    const std::string errorLog = "log=" + std::string(3000, 'e');
    // Returns how many of the requests got an unexpected status. The remainder of i picks one of
    // four kinds in turn, so each makes up a quarter of the load, and the stray paths are those
    // with i = 3, 7, 11 and so on.
    auto load = [&](int count) {
        int bad = 0;
        for (int i = 0; i < count; ++i) {
            switch (i % 4) {
                case 0:
                    bad += client.get(lobby) != 200;
                    break;
                case 1:
                    bad += client.post(root + "records/upclientlog", errorLog) != 200;
                    break;
                case 2:
                    bad += client.get(root + "api/app/lobby.getTournamentInfo?token=" + dc()->token) != 200;
                    break;
                default:
                    bad += client.get(root + "nowhere/" + std::to_string(i)) != 404;
            }
        }
        return bad;
    };
    // The first thousand let caches and buffers reach their working size; growth is judged against
    // the reading after them.
    EXPECT_EQ(load(1000), 0);
    const long afterThousand = demo.residentKb();
    EXPECT_EQ(load(4000), 0);
    const long afterFiveThousand = demo.residentKb();
    // The figures are printed in every run, including those where they are not compared.
    std::printf(
        "demo server resident KB: %ld at start, %ld after two 100 MB bodies, %ld after 1,000 "
        "requests, %ld after 5,000\n",
        atStart, afterLargeBodies, afterThousand, afterFiveThousand);
    if (kMemoryFiguresMeanSomething) {
        // 20 MB is far below one body of 100 MB, so a server still holding a refused body in
        // memory would fail.
        EXPECT_LE(afterLargeBodies, atStart + 20 * 1024);
        // 5 MB over 4,000 requests is about 1.3 KB each; a steady leak above that average would
        // fail.
        EXPECT_LE(afterFiveThousand, afterThousand + 5 * 1024);
    }

    // What it refused is in its log, and the log does not lag behind the load.
    const std::string log = logOnceItHolds("GET /nowhere/3999");
    EXPECT_NE(log.find("refused a request body above the limit: POST /records/upclientlog"),
              std::string::npos);
    // Only the second load counts up to 3999, and that is its last request, so this line shows
    // that the log has caught up.
    EXPECT_NE(log.find("GET /nowhere/3999"), std::string::npos);
}

// The free wheel of many players: each stop index names a petal from 1 to 16, and the reward is the
// value the wheel's configuration shows on petal k - 1; a second spin the same day is refused.
TEST_F(DemoServerTest, TheFreeWheelStopsOnAPetalAndPaysItsValue) {
    ASSERT_TRUE(demo.started());
    ASSERT_FALSE(start().empty());
    std::set<int> stops;
    for (int player = 0; player < 40; ++player) {
        SCOPED_TRACE(player);
        Caller login;  // each access token is a player of its own, with a free spin waiting
        ASSERT_TRUE(send(LoginAPI::createFacebook(&login, "wheel-" + std::to_string(player)), login));
        ASSERT_TRUE(login.decoded);
        Caller wheel;
        ASSERT_TRUE(send(GetRouletteAPI::create(&wheel), wheel));
        ASSERT_TRUE(wheel.decoded);
        // Sixteen values are needed for the lookup below, where stop 16 reads index 15.
        ASSERT_EQ(dc()->rouletteValues.size(), 16u);
        Caller spinCaller;
        // The stop index and the reward are on the request, so it has to outlive its answer.
        const eng::RefPtr<DailyRouletteAPI> spin = kept(DailyRouletteAPI::create(&spinCaller), spinCaller);
        ASSERT_EQ(spinCaller.events, std::vector<std::string>{"finished"});
        ASSERT_TRUE(spin->isAccepted());
        const int stop = spin->getStopIndex();
        const std::int64_t reward = spin->getReward();
        ASSERT_GE(stop, 1);
        ASSERT_LE(stop, 16);
        // Stop 1 pays the value at index 0 and stop 16 the one at index 15.
        EXPECT_EQ(reward, dc()->rouletteValues[stop - 1]);
        stops.insert(stop);
        // Asked once is enough: the first player has just used the free spin, so the second has to
        // be turned down although the exchange itself finishes.
        if (player == 0) {
            Caller againCaller;
            const eng::RefPtr<DailyRouletteAPI> again =
                kept(DailyRouletteAPI::create(&againCaller), againCaller);
            ASSERT_EQ(againCaller.events, std::vector<std::string>{"finished"});
            EXPECT_FALSE(again->isAccepted());
        }
    }
    // Forty even draws from 16 petals would hit about 15 different ones on average. Four leaves
    // wide room for chance and still catches a wheel that is stuck.
    EXPECT_GE(stops.size(), 4u) << "the stops hardly vary";
}

// While Africa's tournament runs there is no last result to ask for.
TEST_F(DemoServerTest, ARunningTournamentHasNoLastRank) {
    ASSERT_TRUE(demo.started());
    ASSERT_FALSE(start().empty());
    Caller login;
    ASSERT_TRUE(send(LoginAPI::createGuest(&login), login));
    Caller info;
    const eng::RefPtr<GetTournamentInfoAPI> tour = kept(GetTournamentInfoAPI::create(&info), info);
    ASSERT_EQ(info.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(info.decoded);
    EXPECT_EQ(tour->getCode(), GetTournamentInfoAPI::kInProgress);
    EXPECT_EQ(tour->getTournamentInfo().gameId, 7);
    // Compared with the server's own time from the same answer, so a different clock on the device
    // does not matter.
    EXPECT_GT(tour->getTournamentInfo().endTime, tour->getTournamentInfo().tourServerTime + 3000);
    Caller rank;
    ASSERT_TRUE(send(GetLastRankApi::create(&rank, 7, dc()->playerId), rank));
    EXPECT_EQ(rank.status, 200);
    // The exchange succeeds with 200, and only decoded tells that there was no result.
    EXPECT_FALSE(rank.decoded);
}

// Runs the same server with a tournament of one second, so a test can wait for its end.
class DemoEndedTournamentTest : public DemoServerTest {
protected:
    DemoEndedTournamentTest() : DemoServerTest({"--tournament-seconds", "1"}) {}
};

// After the tournament's second the player who asks is Africa's champion, and the last rank
// credits the jackpot on both sides, the server's once only.
TEST_F(DemoEndedTournamentTest, ThePlayerIsChampionAndItsLastRankPaysTheJackpot) {
    ASSERT_TRUE(demo.started());
    const std::string root = start();
    ASSERT_FALSE(root.empty());
    Caller login;
    ASSERT_TRUE(send(LoginAPI::createGuest(&login), login));
    const std::string playerId = dc()->playerId;
    // Waits 100 ms longer than the tournament lasts.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    Caller info;
    const eng::RefPtr<GetTournamentInfoAPI> tour = kept(GetTournamentInfoAPI::create(&info), info);
    ASSERT_EQ(info.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(info.decoded);
    EXPECT_EQ(tour->getCode(), GetTournamentInfoAPI::kChampion);
    const auto champion = tour->getChampionInfo();
    EXPECT_EQ(champion.playerId, playerId);
    EXPECT_EQ(champion.gameId, 7);
    EXPECT_EQ(champion.tournamentId, 1);
    EXPECT_EQ(champion.avatarId, root + "avatars/" + playerId + ".png");

    // Read before the rank is asked for, so a credit made while decoding would show as well.
    const std::int64_t before = dc()->getCoin();
    Caller rankCaller;
    const eng::RefPtr<GetLastRankApi> rank =
        kept(GetLastRankApi::create(&rankCaller, 7, playerId), rankCaller);
    ASSERT_EQ(rankCaller.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(rankCaller.decoded);
    const LastRank last = rank->getLastRank();
    EXPECT_EQ(last.playerId, playerId);
    EXPECT_EQ(last.rank, 1);
    EXPECT_EQ(last.tournamentId, 1);
    EXPECT_EQ(last.prize, 50000000);
    EXPECT_EQ(last.gameId, 7);
    EXPECT_NE(last.endTime.find(' '), std::string::npos) << last.endTime;
    EXPECT_EQ(dc()->getCoin(), before) << "decoding pays nothing; the result is given once";
    // The client's balance grows only here, by the prize in the decoded result.
    EXPECT_TRUE(TourPrize::give(last, last.tournamentId));
    EXPECT_EQ(dc()->getCoin(), before + 50000000);

    // The server paid it once: asked again, the balance it reports grows no further.
    Caller again;
    ASSERT_TRUE(send(GetLastRankApi::create(&again, 7, playerId), again));
    EXPECT_TRUE(again.decoded);
    Caller user;
    ASSERT_TRUE(send(GetUserInfoAPI::create(&user), user));
    // The user info brings the server's balance into DataCenter. It equals the client's sum, so
    // the server credited the prize itself; a second payment for the second rank request would
    // give before + 100000000.
    EXPECT_EQ(dc()->getCoin(), before + 50000000);

    // Another player's id has no route of its own.
    Caller stranger;
    // Started directly instead of through send, because this request need not end with "finished";
    // all that is required is that nothing is decoded.
    GetLastRankApi* other = GetLastRankApi::create(&stranger, 7, "99999999");
    ASSERT_NE(other, nullptr);
    other->start();
    ASSERT_TRUE(h.settle(10));
    EXPECT_FALSE(stranger.decoded);
}

// The avatar upload through the game's own HTTP client: the player's file part under its token
// answers a new address that serves a picture; a stale or unknown token and an upload without the
// player's part are refused.
TEST_F(DemoServerTest, AnUploadedAvatarGetsANewAddressThatServesAPicture) {
    ASSERT_TRUE(demo.started());
    const std::string root = start();
    ASSERT_FALSE(root.empty());
    Caller login;
    ASSERT_TRUE(send(LoginAPI::createGuest(&login), login));
    ASSERT_EQ(dc()->avatarUploadServer, root + "avatars/upload");
    // Kept because the next login overwrites the token in DataCenter.
    const std::string oldToken = dc()->token;
    const std::string picture = dir.file("picked.png");
    // Only the PNG signature followed by some text, which is no complete image. The picture
    // fetched at the end has to decode, so the server cannot be handing back these bytes. Binary
    // mode keeps the line ends in the signature intact.
    std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n picked";

    // Collects the answers in the order they arrive. Created with new and released once the
    // results are copied out.
    struct Receiver : eng::Ref {
        void onResponse(HttpClient*, HttpResponse* response) {
            codes.push_back(response->getResponseCode());
            bodies.push_back(response->getResponseString());
        }
        std::vector<long> codes;
        std::vector<std::string> bodies;
    };
    Receiver* receiver = new Receiver;
    // Settles after every upload, so only one is under way at a time and answer n belongs to call
    // n. The checks below depend on these positions.
    auto upload = [&](const std::string& token, const std::string& field) {
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(HttpRequest::kTypeUpload);
        r->setUrl(dc()->avatarUploadServer + "/token/" + token);
        r->setUploadFile(field, picture);
        r->setResponseCallback(receiver, &Receiver::onResponse);
        HttpClient::getInstance()->send(r);
        EXPECT_TRUE(h.settle(10));
    };
    // Five uploads, answers 0 to 4: the player's part, a part under another name, the player's
    // part again, then the old token and an unknown one. Only 0 and 2 may succeed.
    upload(dc()->token, "file_" + dc()->playerId);
    upload(dc()->token, "file_someone");
    upload(dc()->token, "file_" + dc()->playerId);
    Caller relogin;  // a new login gives the player a new token; the old one is given up
    ASSERT_TRUE(send(LoginAPI::createGuest(&relogin), relogin));
    // Without a new token the next upload would not test a stale one.
    ASSERT_NE(dc()->token, oldToken);
    upload(oldToken, "file_" + dc()->playerId);
    upload("0123456789abcdef01234567", "file_" + dc()->playerId);
    // Copied before the release, which may destroy the receiver.
    const std::vector<long> codes = receiver->codes;
    const std::vector<std::string> bodies = receiver->bodies;
    receiver->release();
    ASSERT_EQ(codes.size(), 5u);

    std::vector<std::string> avatars;
    for (int i : {0, 2}) {
        EXPECT_EQ(codes[i], 200);
        Json::Value answer;
        ASSERT_TRUE(ServerJson::parse(bodies[i], answer)) << bodies[i];
        EXPECT_EQ(ServerJson::getString(answer, "status"), "ok");
        avatars.push_back(ServerJson::getString(answer, "avatar"));
        EXPECT_EQ(avatars.back().compare(0, root.size(), root), 0) << avatars.back();
    }
    // The same player sent the same file twice and still gets two addresses, so a cached copy of
    // the first picture is not mistaken for the second.
    EXPECT_NE(avatars[0], avatars[1]);
    // A refusal is recognised by the status in the body; the HTTP code is not compared here.
    for (int i : {1, 3, 4}) {
        Json::Value answer;
        ASSERT_TRUE(ServerJson::parse(bodies[i], answer)) << bodies[i];
        EXPECT_EQ(ServerJson::getString(answer, "status"), "error") << i;
    }

    // Both addresses are fetched at the end, so the first still works after the second upload and
    // the new login.
    for (const std::string& avatar : avatars) expectSmallPicture(avatar);
}

#endif  // QH_DEMO_SERVER

}  // namespace
