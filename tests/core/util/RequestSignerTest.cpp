/*
 * Tests how AppConfig gathers its settings from a JSON file and the environment, and how
 * RequestSigner signs with the secret found there. The tests write a file into a temporary folder,
 * set variables, call load and then read the accessors, the signature and the captured log.
 * AppConfig is a single instance for the whole process, so each load changes what later calls to
 * sign use. Variables have to be set before load, and a LogCapture has to exist before the call
 * whose lines it should hold.
 */
#include "util/RequestSigner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "StateFixture.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "util/AppConfig.h"
#include "util/Singleton.h"

namespace {

using util_test::EnvOverride;
using util_test::TempDir;

// It has the form load accepts, 32 ASCII letters and digits. The expected keys in this file are
// computed from it, so changing it means computing them all again.
const char* const kSecret = "Q7h2Xk9LmP4vT8sR1wZ6yB3nC5dF0gHj";

// The fixture clears these names. A variable that load reads but that is absent here would let a
// value from the shell into the tests.
const char* const kEnvNames[] = {"QH_LOBBY_ROOT",        "QH_SIGNING_SECRET",     "QH_STORE_PUBLIC_KEY",
                                 "QH_TEXTURE_KEY",       "QH_PRIVACY_POLICY_URL", "QH_CA_BUNDLE",
                                 "QH_MAX_UNPACKED_BYTES"};

// Every test starts from a clean environment, whatever the developer's shell holds.
class ConfigTest : public ::testing::Test {
protected:
    ConfigTest() {
        eng::markMainThread();
        for (const char* name : kEnvNames) env.clear(name);
    }
    ~ConfigTest() override {
        // Later tests in this process must not sign with what this one loaded.
        eng::LogCapture quiet;
        static_cast<void>(config()->load(""));
    }
    static AppConfig* config() { return Singleton<AppConfig>::getInstance(); }
    // The file name is fixed, so a second call in one test writes to the same path. A failed write
    // is reported, but the path is returned all the same.
    std::string writeConfig(const std::string& json) {
        std::string path = dir.file("app.json");
        EXPECT_TRUE(util_test::writeFile(path, json));
        return path;
    }
    // Searches line by line, so a text spread over two log lines is not found. Most callers use it
    // to show that something is absent.
    bool logHolds(const eng::LogCapture& log, const std::string& text) const {
        for (const std::string& line : log.lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    EnvOverride env;
    TempDir dir;
};

TEST_F(ConfigTest, SignsEveryRequestListWithTheSecretInFront) {
    eng::LogCapture log;
    // load answers true only when it ends up with both a lobby root and a secret, so the file
    // gives both.
    ASSERT_TRUE(config()->load(writeConfig(std::string(R"({"lobby_root": "https://lobby.test/", )") +
                                           R"("signing_secret": ")" + kSecret + "\"}")));
    struct Case {
        const char* request;
        std::string list;
        const char* expectedList;
        const char* expectedKey;  // md5 of the secret followed by the list, from md5sum
    };
    // Each list starts with a comma because the secret is put directly in front of it. Values
    // enter the list as they are: the JSON text and the "+", "/" and "=" of the Google signature
    // are not encoded. An empty player id still leaves ",playerId=" in the list, and so gets its
    // own key.
    const Case cases[] = {
        {"guest login", RequestSigner::guestLoginList("skin1-0f3a9c"),
         ",uid=skin1-0f3a9c,appVer=622,device=1", "80af2e8857265ced4eb5ecde2672e75a"},
        {"guest login, other device", RequestSigner::guestLoginList("skin1-77b2e1"),
         ",uid=skin1-77b2e1,appVer=622,device=1", "fc5be718ce0e5baf57d65d778b171597"},
        {"Facebook login", RequestSigner::facebookLoginList(), ",appVer=622,device=1",
         "abc0d2965bf3cfcaf36991f2f2fc3ad1"},
        {"player information", RequestSigner::playerInfoList("10042", 7), ",playerId=10042,gameId=7",
         "c606123aef7f4f688ef9af11483ead2b"},
        {"bonus", RequestSigner::playerList("10042"), ",playerId=10042", "fe859afafed57ed2e1fecc139ffb479c"},
        {"bonus, player without an id", RequestSigner::playerList(""),
         ",playerId=", "695df690fef425522093f02f1f6616d9"},
        {"Google verification",
         RequestSigner::googleVerifyList("10042", R"({"orderId":"GPA.1","sku":"coins_1"})",
                                         "c2ln+bmF0/dXJl=="),
         R"(,playerId=10042,data={"orderId":"GPA.1","sku":"coins_1"},signature=c2ln+bmF0/dXJl==)",
         "e3c33426e9e0a9c13fc9921d26009bdf"},
        {"Amazon verification", RequestSigner::amazonVerifyList("10042", "amzn1.account.X", "receipt-1"),
         ",playerId=10042,userId=amzn1.account.X,data=receipt-1", "18611778e770c834092b2493c3de1968"},
        {"receipt verification", RequestSigner::receiptList("10042", "receipt-1"),
         ",playerId=10042,data=receipt-1", "65c0a11e8bd8c9d0aa8655e5f13e17a6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(c.list, c.expectedList);
        // sign takes the secret from the loaded configuration and signWithSecret from its
        // argument; both must give the same key.
        EXPECT_EQ(RequestSigner::sign(c.list), c.expectedKey);
        EXPECT_EQ(RequestSigner::signWithSecret(kSecret, c.list), c.expectedKey);
    }
    EXPECT_FALSE(logHolds(log, kSecret)) << "the signing secret reached the log";
}

TEST_F(ConfigTest, MissingSecretIsAStartUpErrorAndSigningAnswersNothing) {
    eng::LogCapture log;
    EXPECT_FALSE(config()->load(writeConfig(R"({"lobby_root": "https://lobby.test/"})")));
    EXPECT_TRUE(log.contains("AppConfig: no request-signing secret: set QH_SIGNING_SECRET"));
    EXPECT_FALSE(config()->hasSigningSecret());

    // Without a secret the answer is an empty string, not a hash of the list alone, so a caller
    // can tell that nothing was signed.
    EXPECT_EQ(RequestSigner::sign(RequestSigner::playerList("10042")), "");
    EXPECT_TRUE(log.contains("RequestSigner: cannot sign the request, no request-signing secret is set"));
}

TEST_F(ConfigTest, MalformedSecretIsRefusedWithoutShowingIt) {
    // Each value breaks one rule: 33 characters, 31 characters, and 32 with a hyphen among them.
    const std::string bad[] = {
        std::string(kSecret) + "\n",         // a stray newline from a settings file
        std::string(kSecret).substr(0, 31),  // cut short
        "Q7h2Xk9LmP4vT8sR1wZ6yB3nC5dF0g-j",  // not only letters and digits
    };
    for (const std::string& secret : bad) {
        SCOPED_TRACE(secret);
        // A new capture for each round, so a line logged for one value cannot satisfy the check
        // for the next.
        eng::LogCapture log;
        env.set("QH_SIGNING_SECRET", secret);
        // No lobby root is set either, so false alone would not prove the refusal;
        // hasSigningSecret and the log line do.
        EXPECT_FALSE(config()->load(""));
        EXPECT_FALSE(config()->hasSigningSecret());
        EXPECT_TRUE(log.contains("the request-signing secret is not 32 ASCII letters and digits"));
        EXPECT_EQ(RequestSigner::sign(",playerId=1"), "");
        // Half of the value is enough to fail this, so a shortened secret in the log is caught
        // too.
        EXPECT_FALSE(logHolds(log, secret.substr(0, 16)));
    }
}

TEST_F(ConfigTest, EnvironmentOverridesTheSettingsFile) {
    const std::string path = writeConfig(std::string(R"({
        "lobby_root": "https://file.lobby.test",
        "signing_secret": "FILEsecretFILEsecretFILEsecret00",
        "store_public_key": "MIIBIjANBgkq",
        "texture_key": "00112233445566778899aabbccddeeff",
        "privacy_policy_url": "https://file.test/privacy",
        "ca_bundle": "/etc/ssl/certs/ca-certificates.crt"
    })"));

    eng::LogCapture log;
    ASSERT_TRUE(config()->load(path));
    // The file's address has no final slash and load adds one. The address from the environment
    // below has one already and stays as it is.
    EXPECT_EQ(config()->lobbyRoot(), "https://file.lobby.test/") << "request paths are appended directly";
    EXPECT_EQ(config()->signingSecret(), "FILEsecretFILEsecretFILEsecret00");
    EXPECT_EQ(config()->storePublicKey(), "MIIBIjANBgkq");
    EXPECT_EQ(config()->textureKey(), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(config()->privacyPolicyUrl(), "https://file.test/privacy");
    EXPECT_EQ(config()->caBundlePath(), "/etc/ssl/certs/ca-certificates.crt");

    env.set("QH_LOBBY_ROOT", "https://env.lobby.test/api/");
    env.set("QH_SIGNING_SECRET", kSecret);
    env.set("QH_CA_BUNDLE", "/tmp/test-ca.pem");
    env.set("QH_TEXTURE_KEY", "");  // set but empty: the file's value stays
    // Loads the same file again, now with variables set: three settings change, while the store
    // key, which has no variable here, still comes from the file.
    ASSERT_TRUE(config()->load(path));
    EXPECT_EQ(config()->lobbyRoot(), "https://env.lobby.test/api/");
    EXPECT_EQ(config()->signingSecret(), kSecret);
    EXPECT_EQ(config()->caBundlePath(), "/tmp/test-ca.pem");
    EXPECT_EQ(config()->textureKey(), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(config()->storePublicKey(), "MIIBIjANBgkq");

    EXPECT_FALSE(logHolds(log, "FILEsecret")) << "the signing secret reached the log";
    EXPECT_FALSE(logHolds(log, kSecret)) << "the signing secret reached the log";
}

// The environment supplies both required settings, so load succeeds in every row and the file's
// trouble shows only in the log.
TEST_F(ConfigTest, UnusableSettingsFilesFallBackToTheEnvironment) {
    env.set("QH_LOBBY_ROOT", "https://env.lobby.test/");
    env.set("QH_SIGNING_SECRET", kSecret);
    struct Case {
        const char* what;
        // Kept apart from an empty string, which would be a file that exists with nothing in it.
        std::optional<std::string> content;  // none: no file
        const char* logLine;
    };
    // The nested row has 100000 levels and must be turned down like other bad text, without using
    // up the stack. In the last row only the mistyped entry is dropped; the rest of that file
    // still counts.
    const Case cases[] = {
        {"no file", std::nullopt, "AppConfig: no settings file at"},
        {"not JSON", "lobby_root = https://x", "is not a JSON object; using the environment only"},
        {"a JSON list", "[1, 2]", "is not a JSON object; using the environment only"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         "is not a JSON object; using the environment only"},
        {"a value of the wrong type", R"({"ca_bundle": 7, "privacy_policy_url": "https://p.test/"})",
         "\"ca_bundle\" in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.content ? writeConfig(*c.content) : dir.file("missing.json");
        eng::LogCapture log;
        EXPECT_TRUE(config()->load(path));
        EXPECT_TRUE(log.contains(c.logLine)) << c.logLine;
        EXPECT_EQ(config()->lobbyRoot(), "https://env.lobby.test/");
        EXPECT_EQ(config()->signingSecret(), kSecret);
        // Holds for the mistyped row as well: the number 7 is ignored, not turned into the text
        // "7".
        EXPECT_EQ(config()->caBundlePath(), "");
    }
    // Reads what the last load left behind, so the row with the privacy address must stay last in
    // the table.
    EXPECT_EQ(config()->privacyPolicyUrl(), "https://p.test/");
}

// These refuse a reader running as root too: a file's mode bits would not.
TEST_F(ConfigTest, ASettingsFileThatIsThereButCannotBeReadIsLoggedWithTheReason) {
    env.set("QH_LOBBY_ROOT", "https://env.lobby.test/");
    env.set("QH_SIGNING_SECRET", kSecret);
    const std::string path = dir.file("app.json");
    struct Case {
        const char* what;
        // Puts the obstacle at path and answers whether that worked, so a failed setup stops the
        // test instead of passing for a result of load.
        std::function<bool()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [&] { return std::filesystem::create_directory(path); }, "(Is a directory)"},
        // Opening a FIFO for reading would wait for a writer for ever.
        {"a FIFO", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, "(not a regular file)"},
        {"a link to itself", [&] { return ::symlink(path.c_str(), path.c_str()) == 0; },
         "(Too many levels of symbolic links)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use the same path, and creating a folder, FIFO or link fails where something
        // already exists. remove_all takes away a link itself without following it, and finding
        // nothing is no error.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(c.make());
        eng::LogCapture log;
        EXPECT_TRUE(config()->load(path));
        EXPECT_TRUE(log.contains("AppConfig: cannot read the settings file " + path + " " + c.reason +
                                 "; using the environment only"));
        // An unreadable file must not be reported as a missing one, which is the normal case with
        // a different message.
        EXPECT_FALSE(log.contains("no settings file"));
        EXPECT_EQ(config()->lobbyRoot(), "https://env.lobby.test/");
    }
    // A link to nothing is a file not written yet.
    std::filesystem::remove_all(path);
    // Opening a link whose target does not exist fails just as for a missing file, so the log line
    // is the same.
    ASSERT_EQ(::symlink(dir.file("nowhere.json").c_str(), path.c_str()), 0);
    eng::LogCapture log;
    EXPECT_TRUE(config()->load(path));
    EXPECT_TRUE(log.contains("AppConfig: no settings file at " + path));
}

TEST_F(ConfigTest, TheUnpackedSizeBoundIsAWholeNumberOfBytesAboveZero) {
    struct Case {
        const char* file;  // the settings file's entry, if any
        const char* env;   // QH_MAX_UNPACKED_BYTES, if set
        long long bound;
        bool complains;
    };
    // 1073741824 bytes, the bound when neither the file nor the environment gives a usable number.
    const long long kDefault = 1LL << 30;
    // A usable variable wins over the file: 5000000 with 7000 gives 7000. An unusable one falls
    // back to the file's value, not to the default: 5000000 with "12x" stays 5000000, with a
    // complaint. In the file 5e6 counts because its value is whole, but the same digits in quotes
    // do not. The largest long long is accepted and one more is refused.
    const Case cases[] = {
        {nullptr, nullptr, kDefault, false},
        {"5000000", nullptr, 5000000, false},
        {"5e6", nullptr, 5000000, false},
        {"5000000", "7000", 7000, false},
        {nullptr, "9223372036854775807", LLONG_MAX, false},
        {"\"5000000\"", nullptr, kDefault, true},
        {"0", nullptr, kDefault, true},
        {"-1", nullptr, kDefault, true},
        {"1.5", nullptr, kDefault, true},
        {"5000000", "12x", 5000000, true},
        {"5000000", "0", 5000000, true},
        {nullptr, "9223372036854775808", kDefault, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "-") + " / " + (c.env ? c.env : "-"));
        // The entry is pasted in without quotes of its own, so each row decides whether the file
        // holds a number or a string.
        const std::string path =
            writeConfig(c.file ? std::string(R"({"max_unpacked_bytes": )") + c.file + "}" : "{}");
        if (c.env) {
            env.set("QH_MAX_UNPACKED_BYTES", c.env);
        } else {
            // The variable may still be set from the row before.
            env.clear("QH_MAX_UNPACKED_BYTES");
        }
        eng::LogCapture log;
        static_cast<void>(config()->load(path));  // only the bound matters here
        EXPECT_EQ(config()->maxUnpackedBytes(), c.bound);
        // Compares both ways: an accepted value must also leave no complaint in the log.
        EXPECT_EQ(log.contains("is not a whole number of bytes above 0; ignored"), c.complains);
    }
}

TEST_F(ConfigTest, MissingLobbyRootIsAStartUpError) {
    env.set("QH_SIGNING_SECRET", kSecret);
    eng::LogCapture log;
    EXPECT_FALSE(config()->load(""));
    EXPECT_TRUE(log.contains("AppConfig: no lobby-server address: set QH_LOBBY_ROOT"));
    // load failed for want of an address, yet the secret it read is in force: the key equals that
    // of the "bonus" row above.
    EXPECT_EQ(RequestSigner::sign(",playerId=10042"), "fe859afafed57ed2e1fecc139ffb479c");
}

}  // namespace
