// A purchase from the store against the sandbox store of the desktop Java side and the demo lobby
// server: the Java side answers 1 s later with a test receipt of the product, the core signs its
// verification address, the server credits the receipt once and refuses it after that; with the
// sandbox off nothing answers at all.
#include <curl/curl.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "DemoProcess.h"
#include "PurchaseFixture.h"
#include "TempDir.h"
#include "dialog/StoreDialog.h"
#include "lobby_api/LoginAPI.h"
#include "network/ZQHTTPRequest.h"
#include "util/AppConfig.h"

using namespace dialog_test;

namespace {

#ifdef QH_DEMO_SERVER

// Reaches the demo server through its environment as QH_SIGNING_SECRET; the client side gets its
// settings from the file that the server writes.
constexpr const char* kSecret = "Sandb0xSecretForTheStoreTest0042";
constexpr const char* kProduct = "com.tamberline.quillhaven.coins.000002";

// Keeps the outcomes in the order they arrive, so a test can demand exactly one "finished" and
// notice a failure or a second callback.
struct Caller : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest*) override { events.push_back("finished"); }
    void requestFailed(ZQHTTPRequest*) override { events.push_back("failed"); }
    std::vector<std::string> events;
};

std::string hmacBase64(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    // Base64 turns each 3 bytes, or part of 3, into 4 characters, and EVP_EncodeBlock adds a
    // closing zero byte. For the 32-byte digest that is 4 * 11 + 1 = 45 bytes of room; the call
    // returns 44, and the resize cuts the zero off.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    out.resize(static_cast<size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), digest, static_cast<int>(length))));
    return out;
}

// libcurl may deliver one body in several pieces, hence the append. Returning any number other
// than the bytes received would make it abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A plain GET of a loopback address; the body.
std::string get(const std::string& address) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    // Keeps libcurl from using signals for its timeouts, which do not mix well with a process that
    // runs several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
    curl_easy_perform(curl.get());
    return body;
}

// Each test has its own folder and its own server process, launched while the fixture is
// constructed and so before SetUp. A test first checks m_demo.started(), then calls
// startAndLogIn(), which fills the key that sandboxOn() and the signed receipts need.
class StoreSandboxTest : public PurchaseTest {
protected:
    void TearDown() override {
        // System properties outlive a single test; left on, the sandbox would also answer in the
        // test that expects silence.
        DesktopU::setSystemProperty("quillhaven.sandbox_store", "false");
        eng::LogCapture quiet;
        static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // forgets what the test loaded
        PurchaseTest::TearDown();
    }

    // Starts the demo server with its sandbox store, reads the settings it writes for the game,
    // and logs in as a guest; false when any of that fails.
    bool startAndLogIn() {
        // Waits up to 20 seconds for the server to report that it listens, and only then reads its
        // settings file. rfind with position 0 is a "starts with" check, so whatever follows the
        // prefix does not matter.
        const std::string line = m_demo.readLine(std::chrono::seconds(20));
        if (line.rfind("demo lobby server listening on ", 0) != 0) return false;
        eng::LogCapture quiet;
        if (!Singleton<AppConfig>::getInstance()->load(m_settings)) return false;
        std::ifstream in(m_settings);
        Json::Value settings;
        in >> settings;
        // A missing key reads as an empty string and a missing flag as false, so settings without
        // a sandbox end in the return below. The key is kept because the tests sign receipts with
        // it themselves.
        m_sandboxKey = settings["sandbox_store_key"].asString();
        if (!settings["sandbox_store"].asBool() || m_sandboxKey.empty()) return false;
        DesktopU::setAnswer("getUUID", "sandbox-test-device");
        Caller login;
        LoginAPI::createGuest(&login)->start();
        // All three have to hold: the work has settled, the request ended in one single
        // "finished", and the context has a player id.
        return m_h.settle(10) && login.events == std::vector<std::string>{"finished"} &&
               !dc()->playerId.empty();
    }
    void sandboxOn() {
        DesktopU::setSystemProperty("quillhaven.sandbox_store", "true");
        DesktopU::setSystemProperty("quillhaven.sandbox_store_key", m_sandboxKey);
        DesktopU::setSystemProperty("quillhaven.ca_bundle", "");
    }
    void buyTheFirstRow() {
        // Replaces the fixture's seven offers with one, so the first row is certain to sell
        // kProduct. The 18 frames let the dialog finish appearing before the tap.
        dc()->pays_coins = {offer(kProduct, 1200000, 30, "$9.99")};
        StoreDialog::create(StoreDialogTypeCoins)->show();
        m_h.frames(18);
        m_h.tap(tagged(StoreDialog::kNormalTag));
        m_h.frames(2);
    }

    // Members are built in the order declared: the folder, then the path inside it, then the
    // server that is given that path. They are destroyed in reverse, so the server goes before its
    // folder; keep this order.
    testing_support::TempDir m_dir;
    std::string m_settings = m_dir.path() + "/client.json";
    testing_support::DemoProcess m_demo{QH_DEMO_SERVER,
                                        m_dir.path() + "/demo.log",
                                        {std::string("QH_SIGNING_SECRET=") + kSecret},
                                        {"--http", "--sandbox-store", "--client-config", m_settings}};
    std::string m_sandboxKey;
};

TEST_F(StoreSandboxTest, TheSandboxAnswersAfterOneSecondAndTheServerCreditsTheReceipt) {
    ASSERT_TRUE(m_demo.started());
    ASSERT_TRUE(startAndLogIn());
    sandboxOn();
    // Read after the login and before the purchase, so the difference checked later is what this
    // purchase added.
    const std::int64_t before = dc()->getCoin();
    buyTheFirstRow();
    EXPECT_EQ(purchases(),
              std::vector<std::string>{std::string("buyItem(") + kProduct + "||" + dc()->playerId + ")"});
    EXPECT_EQ(DesktopU::runDue(), 0) << "not before a second has passed";
    EXPECT_TRUE(dc()->isBuying);
    // Real time has to pass here; the extra 50 ms put the answer clearly past its one-second
    // delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    // No frames run between this call and the checks, so payment, verification and the new balance
    // are all complete when runDue returns. The balance grows by 1200000 coins plus the bonus of
    // 30.
    EXPECT_EQ(DesktopU::runDue(), 1);
    EXPECT_FALSE(dc()->isBuying);
    EXPECT_EQ(dc()->getCoin(), before + 1200030) << "the server's new balance";
    StoreDialog* store = m_h.find<StoreDialog>();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isBought());
    EXPECT_TRUE(store->isDismissing());
    ASSERT_EQ(m_h.messageBoxes().size(), 1u);
}

TEST_F(StoreSandboxTest, AReceiptIsCreditedOnceAndOnlyWhenTheSandboxSignedIt) {
    ASSERT_TRUE(m_demo.started());
    ASSERT_TRUE(startAndLogIn());
    const std::string data = std::string("{\"orderId\":\"sandbox.replay.1\",\"productId\":\"") + kProduct +
                             "\",\"purchaseState\":0}";
    // No dialog and no Java answer take part: the receipt is written by hand and signed over the
    // exact bytes of data, so any change to that text needs a new signature.
    const std::string address = PlatformAPI::getGooglePayUrl(data, hmacBase64(m_sandboxKey, data));
    const std::string first = get(address);
    EXPECT_NE(first.find("\"status\":\"ok\""), std::string::npos) << first;
    EXPECT_NE(first.find(std::string("\"sku\":\"") + kProduct + "\""), std::string::npos) << first;
    // The very same address again, so the refusal comes from the server remembering the receipt
    // and not from a difference in the request.
    const std::string again = get(address);
    EXPECT_EQ(again.find("\"status\":\"ok\""), std::string::npos) << again;
    EXPECT_NE(again.find("credited before"), std::string::npos) << again;
    const std::string forged = get(PlatformAPI::getGooglePayUrl(data, hmacBase64("another key", data)));
    EXPECT_EQ(forged.find("\"status\":\"ok\""), std::string::npos) << forged;
}

TEST_F(StoreSandboxTest, WithTheSandboxOffNothingAnswers) {
    ASSERT_TRUE(m_demo.started());
    ASSERT_TRUE(startAndLogIn());
    buyTheFirstRow();
    EXPECT_EQ(purchases().size(), 1u);
    // The same wait after which the sandbox answers in the first test, so a zero from runDue means
    // that no answer is pending, not that one is merely early.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    EXPECT_EQ(DesktopU::runDue(), 0);
    EXPECT_TRUE(dc()->isBuying) << "the purchase waits for a store that never answers";
}

#endif  // QH_DEMO_SERVER

}  // namespace
