// PlatformAPI's rules against the real JVM: what is asked of Java and when, the flags it sets, and
// the signed verification addresses.
#include "platform/PlatformAPI.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "TempDir.h"
#include "platform/PickImageObserver.h"
#include "util/MD5.h"

namespace platform_test {
namespace {

namespace fs = std::filesystem;

using PlatformApiTest = PlatformTest;

TEST_F(PlatformApiTest, TheDeviceIdIsAskedOnceAndCarriesTheUserIdPrefix) {
    // The answer is stored with "skin1" in front. Changing Java's answer afterwards has no effect,
    // which shows the second call is served from the stored text.
    DesktopU::setAnswer("getUUID", "3f2a-device");
    EXPECT_EQ(PlatformAPI::getUUID(), "skin13f2a-device");
    DesktopU::setAnswer("getUUID", "another");
    EXPECT_EQ(PlatformAPI::getUUID(), "skin13f2a-device");
    EXPECT_EQ(DesktopU::callsOf("getUUID").size(), 1u);
}

// Here a null answer also counts as asked: the bare prefix is kept, and no second query follows.
// The folder getters below treat null the other way and ask again.
TEST_F(PlatformApiTest, ADeviceWithoutUuidKeepsThePrefixAloneAndIsNotAskedAgain) {
    EXPECT_EQ(PlatformAPI::getUUID(), "skin1");
    EXPECT_EQ(PlatformAPI::getUUID(), "skin1");
    EXPECT_EQ(DesktopU::callsOf("getUUID").size(), 1u);
}

// Pairs a Java query with the getter built on it, so both folders run through the same checks.
struct FolderCase {
    const char* query;
    std::string (*get)();
};
const FolderCase kFolders[] = {
    {"getExtPath", &PlatformAPI::getExtpath},
    {"getAvatarPath", &PlatformAPI::getAvatarDir},
};

TEST_F(PlatformApiTest, FoldersAreAskedOfJavaOnceAndNoneMeansTheWritableFolder) {
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.query);
        // Two separate states need clearing. The first call drops the folder PlatformAPI has kept,
        // without which the next block would still see the earlier one; the second drops the
        // recorded calls and prepared answers, so the counts start from zero.
        PlatformAPI::resetForTest();
        DesktopU::reset();
        DesktopU::setAnswer(c.query, "/storage/quillhaven/");
        EXPECT_EQ(c.get(), "/storage/quillhaven/");
        EXPECT_EQ(c.get(), "/storage/quillhaven/");
        EXPECT_EQ(DesktopU::callsOf(c.query).size(), 1u);

        PlatformAPI::resetForTest();
        DesktopU::reset();
        DesktopU::setAnswer(c.query, "NONE");
        EXPECT_EQ(c.get(), m_h.writableDir());
        EXPECT_EQ(c.get(), m_h.writableDir());
        EXPECT_EQ(DesktopU::callsOf(c.query).size(), 1u) << "\"NONE\" is kept as the writable folder";

        // No answer yet (null from Java): empty, and asked again next time.
        PlatformAPI::resetForTest();
        DesktopU::reset();
        // Empty text is returned but not kept, so a folder that becomes available later is still
        // picked up: the first call finds nothing, the second gets "/late/", and the count is 2.
        EXPECT_EQ(c.get(), "");
        DesktopU::setAnswer(c.query, "/late/");
        EXPECT_EQ(c.get(), "/late/");
        EXPECT_EQ(DesktopU::callsOf(c.query).size(), 2u);
    }
}

TEST_F(PlatformApiTest, IdentifierQueriesAnswerEmptyTextForNull) {
    DesktopU::setAnswer("getADID", "ad-7");
    EXPECT_EQ(PlatformAPI::getADID(), "ad-7");
    // The new answer shows at once, so this identifier is asked for on every call, unlike the
    // device id.
    DesktopU::setAnswer("getADID", std::nullopt);
    EXPECT_EQ(PlatformAPI::getADID(), "");
    EXPECT_EQ(PlatformAPI::getKey(), "");
}

TEST_F(PlatformApiTest, BuyItemHandsProductAndPlayerToTheStoreAndMarksThePurchase) {
    ASSERT_FALSE(dc()->isPaying);
    PlatformAPI::buyItem("coins_1", "123456");
    // Product and player travel as one string joined by "||", because the Java method takes a
    // single text argument.
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"buyItem(coins_1||123456)"}));
    EXPECT_TRUE(dc()->isPaying);
}

TEST_F(PlatformApiTest, BuyRouletteTakesTheWheelsProductAndRefusesAnIndexOutside0To5) {
    // Index 2 gives the product ending in 000003: the number in the name is one above the index.
    PlatformAPI::buyRoulette(2, "p9");
    EXPECT_EQ(DesktopU::calls(),
              (std::vector<std::string>{"buyRoulette(com.tamberline.quillhaven.roulette.000003||p9)"}));
    EXPECT_TRUE(dc()->isPaying);

    // -1 and 6 are the nearest values outside the range on each side, and 1000 lies far beyond it.
    for (int index : {-1, 6, 1000}) {
        SCOPED_TRACE(index);
        DesktopU::reset();
        // The valid purchase above left the flag set, so it must be lowered before the check that
        // a refused index does not raise it.
        dc()->isPaying = false;
        m_log.clear();
        PlatformAPI::buyRoulette(index, "p9");
        EXPECT_TRUE(DesktopU::calls().empty());
        EXPECT_FALSE(dc()->isPaying);
        EXPECT_TRUE(m_log.contains("no prize-wheel product at index " + std::to_string(index)));
    }
}

TEST_F(PlatformApiTest, AdvertsAreNeverShownToAPayingPlayer) {
    dc()->isPayUser = true;
    PlatformAPI::showAppLovin();
    EXPECT_TRUE(DesktopU::calls().empty());
    // The paying check comes before the bridge is entered; a lookup alone would already have
    // written a log line.
    EXPECT_TRUE(jniLines().empty()) << "not even the lookup";

    dc()->isPayUser = false;
    PlatformAPI::showAppLovin();
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"showAppLovin()"}));
}

TEST_F(PlatformApiTest, TheBonusNotificationFollowsTheStoredNotifySetting) {
    PlatformAPI::bonusNotify(3600);  // "is_notify" defaults to on
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"bonusNotify(3600)"}));

    DesktopU::reset();
    m_log.clear();
    // With the setting off the call stops on the C++ side, so neither a Java call nor a lookup
    // line appears.
    dc()->setNotify(false);
    PlatformAPI::bonusNotify(3600);
    EXPECT_TRUE(DesktopU::calls().empty());
    EXPECT_TRUE(jniLines().empty());
}

TEST_F(PlatformApiTest, TripsToOtherAppsSetTheKeepAliveFlag) {
    struct Trip {
        const char* name;
        void (*go)();
        const char* call;
    };
    // The call column holds the Java name, which can differ from the C++ one: the offer wall is
    // opened through showSponsor.
    const Trip trips[] = {
        {"feedback", &PlatformAPI::feedback, "feedback()"},
        {"rate", &PlatformAPI::rate, "rate()"},
        {"offer wall", &PlatformAPI::showFyberOfferWall, "showSponsor()"},
    };
    for (const Trip& t : trips) {
        SCOPED_TRACE(t.name);
        DesktopU::reset();
        // Lowered in each round, or the flag left by the previous trip would satisfy the check for
        // this one.
        dc()->needKeepAppAlive = false;
        t.go();
        EXPECT_TRUE(dc()->needKeepAppAlive);
        EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{t.call}));
    }
}

// All of these must return without touching the bridge. The log is checked along with the calls,
// since a lookup that failed would leave a line but no recorded call.
TEST_F(PlatformApiTest, HapticEffectsAndTheNoOpsMakeNoJavaCall) {
    PlatformAPI::playVibrateEffect("BigWin");
    PlatformAPI::playVibrateEffect("SlotBounce");
    PlatformAPI::stopVibrateEffect();
    PlatformAPI::initStore();
    PlatformAPI::initUMENG();
    PlatformAPI::adApplovin();
    PlatformAPI::uploadAvatrFinish();
    EXPECT_TRUE(DesktopU::calls().empty());
    EXPECT_TRUE(jniLines().empty());
}

TEST_F(PlatformApiTest, OperationsPassTheirTextsToTheirJavaMethods) {
    // The address decides which method showUpdate uses: empty goes to updateMe with no argument,
    // anything else goes to updateUrl with the address.
    dc()->update_url = "";
    PlatformAPI::showUpdate();
    dc()->update_url = "market://details?id=quillhaven";
    PlatformAPI::showUpdate();
    PlatformAPI::showPolicy();
    // Only the second text reaches Java; the event name "purchase" is absent from the recorded
    // call.
    PlatformAPI::addDNAEvent("purchase", "{\"kind\":\"PURCHASE\"}");
    PlatformAPI::initAppLovin();
    PlatformAPI::initFyber();
    PlatformAPI::loginFacebook();
    PlatformAPI::retryRoulettePayment();
    // A null pointer is passed on as empty text, so the call still happens and is recorded as
    // "openURL()".
    PlatformAPI::openURL(nullptr);
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{
                                     "updateMe()",
                                     "updateUrl(market://details?id=quillhaven)",
                                     std::string("openURL(") + kPolicyUrl + ")",
                                     "addDNAEvent({\"kind\":\"PURCHASE\"})",
                                     "initAppLovin()",
                                     "initSponsor()",
                                     "loginFacebook()",
                                     "retryRoulettePayment()",
                                     "openURL()",
                                 }));
}

TEST_F(PlatformApiTest, LogoutMarksTheLoginChangeAndTheLoginResultsClearIt) {
    PlatformAPI::logoutFacebook();
    EXPECT_TRUE(dc()->isChangingFacebookLogin);
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"logoutFacebook()"}));
    // The flag spans the time from the logout request to a login result; the failed result ends it
    // here.
    PlatformAPI::facebookLoginFailed();
    EXPECT_FALSE(dc()->isChangingFacebookLogin);
}

// Writes each callback as one line of text in order of arrival, so a single comparison covers
// which callback ran, its value and how often it came.
class PickRecorder : public PickImageObserver {
public:
    void onPickImageFail(int code) override { events.push_back("fail " + std::to_string(code)); }
    void onPickImageSuccess(std::string path) override { events.push_back("success " + path); }
    std::vector<std::string> events;
};

TEST_F(PlatformApiTest, APickedPictureReachesTheWaitingObserverOnce) {
    PickRecorder first;
    PickRecorder second;
    // The first argument selects the callback: 1 reports success with the path, while -3 further
    // down reports failure with that code.
    PlatformAPI::uplodAvatar(1, "/nobody/waits.png");  // nobody waiting: nothing happens

    PlatformAPI::openGallary(&first);
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"showUploadAvatar()"}));
    PlatformAPI::openGallary(&second);  // replaces the first, which never hears back
    PlatformAPI::uplodAvatar(1, "/sdcard/pick.png");
    // Delivering a result ends the wait, so this second picture finds no observer and is dropped.
    PlatformAPI::uplodAvatar(1, "/sdcard/again.png");
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events, (std::vector<std::string>{"success /sdcard/pick.png"}));

    PlatformAPI::openGallary(&first);
    // Forgetting compares the observer given with the one waiting. A screen that was replaced
    // earlier can therefore sign off late without cutting off its successor.
    PlatformAPI::forgetPickImageObserver(&second);  // not the waiting one: no effect
    PlatformAPI::uplodAvatar(-3, "");
    EXPECT_EQ(first.events, (std::vector<std::string>{"fail -3"}));

    PlatformAPI::openGallary(&first);
    // An observer must be withdrawn before it is destroyed if its answer is still due. Both
    // recorders are locals, and this leaves neither of them waiting when the test ends.
    PlatformAPI::forgetPickImageObserver(&first);
    PlatformAPI::uplodAvatar(1, "/sdcard/late.png");
    // Still the single failure from before: the late picture did not reach the forgotten observer.
    EXPECT_EQ(first.events.size(), 1u);
}

// A temporary folder with a file, a subfolder and a folder outside it that a link points to.
class FileTree {
public:
    FileTree() {
        // Folders come first, because opening an output file does not create the directories above
        // it.
        fs::create_directories(path("cache/sub"));
        fs::create_directories(path("outside"));
        write(path("cache/a.bin"));
        write(path("cache/sub/b.bin"));
        write(path("keep.bin"));
        write(path("outside/precious.bin"));
        fs::create_symlink(path("outside"), path("cache/link"));
    }
    std::string path(const std::string& rel) const { return m_dir.file(rel); }
    // Looks at the entry itself and does not follow a link. A plain exists() would report a link
    // whose target is gone as missing, which would hide a link left behind.
    bool exists(const std::string& rel) const { return fs::exists(fs::symlink_status(path(rel))); }

private:
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete on disk.
    static void write(const std::string& p) { std::ofstream(p) << "data"; }
    testing_support::TempDir m_dir;
};

TEST_F(PlatformApiTest, FilesAreRemovedByTheJavaSideAndNothingOutsideIsTouched) {
    FileTree tree;
    PlatformAPI::removeFileAtPath(tree.path("cache/a.bin").c_str());
    EXPECT_FALSE(tree.exists("cache/a.bin"));
    EXPECT_TRUE(tree.exists("keep.bin"));

    // The folder now holds a subfolder with a file and a link to "outside". A recursive delete
    // that went through the link would take precious.bin with it.
    PlatformAPI::emptyDir(tree.path("cache").c_str());
    EXPECT_TRUE(tree.exists("cache")) << "the folder itself stays";
    EXPECT_FALSE(tree.exists("cache/sub"));
    EXPECT_FALSE(tree.exists("cache/link"));
    EXPECT_TRUE(tree.exists("outside/precious.bin")) << "a link is removed, never followed";
    EXPECT_TRUE(tree.exists("keep.bin"));
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"deleteFile(" + tree.path("cache/a.bin") + ")",
                                                           "emptyDir(" + tree.path("cache") + ")"}));
}

// --- signed verification addresses

struct AddressCase {
    const char* name;
    std::string (*make)(const std::string&, const std::string&);
    std::string second;      // store signature or user id, raw
    std::string signedList;  // what the key is computed over
    std::string expected;    // without the key
};

// The samples are full of characters that must be escaped in a query. In the encoded form all but
// letters and digits are, including the dot (%2E) and the underscore (%5F), which many encoders
// leave alone.
const std::string kData = "{\"orderId\":\"GPA.1\",\"sku\":\"coins_1\"}";
const std::string kDataEncoded = "%7B%22orderId%22%3A%22GPA%2E1%22%2C%22sku%22%3A%22coins%5F1%22%7D";
const std::string kSignature = "ab+/cd==";
const std::string kUserId = "amzn1.user 7";

std::vector<AddressCase> addressCases() {
    const std::string google = ",playerId=12345,data=" + kData + ",signature=" + kSignature;
    // The signed order is not the query order here: the user id stands before the data in the
    // signed list but after it in the address. The two strings must be kept apart when either
    // changes.
    const std::string amazon = ",playerId=12345,userId=" + kUserId + ",data=" + kData;
    const std::string googleQuery =
        "?playerId=12345&data=" + kDataEncoded + "&signature=ab%2B%2Fcd%3D%3D&key=";
    const std::string amazonQuery = "?playerId=12345&data=" + kDataEncoded + "&userId=amzn1%2Euser%207&key=";
    // What follows the key, appId and for Amazon also sandbox, is not part of the signed list.
    return {
        {"getGooglePayUrl", &PlatformAPI::getGooglePayUrl, kSignature, google,
         "https://lobby.test/pay/verifyGooglePayReskin" + googleQuery + "@&appId=quillhaven"},
        {"getGoogleRouletteUrl", &PlatformAPI::getGoogleRouletteUrl, kSignature, google,
         "https://lobby.test/roll/verifyGoogleRoll" + googleQuery + "@&appId=quillhaven"},
        {"getAmazonPayUrl", &PlatformAPI::getAmazonPayUrl, kUserId, amazon,
         "https://lobby.test/pay/verifyAmazonPayReskin2" + amazonQuery + "@&appId=quillhaven&sandbox=true"},
        {"getAmazonRouletteUrl", &PlatformAPI::getAmazonRouletteUrl, kUserId, amazon,
         "https://lobby.test/roll/verifyAmazonRoll" + amazonQuery + "@&appId=quillhaven&sandbox=true"},
    };
}

std::string withKey(const AddressCase& c) {
    std::string expected = c.expected;
    // The key is the MD5 hex digest of the secret followed directly by the list, whose leading
    // comma is included. Encoded values turn "@" into an escape, so the first one found is the
    // marker; without a marker, replace() would throw.
    expected.replace(expected.find('@'), 1, MD5::hexDigest(std::string(kSecret) + c.signedList));
    return expected;
}

TEST_F(PlatformApiTest, VerificationAddressesAreSignedOverRawValuesAndCarryThemEncoded) {
    dc()->playerId = "12345";
    for (const AddressCase& c : addressCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make(kData, c.second), withKey(c));
        // What the Java side gets from the native method is the same text.
        EXPECT_EQ(DesktopU::native(c.name, kData, c.second), std::optional<std::string>(withKey(c)));
    }
    for (const std::string& line : logLines()) {
        // Letters are not escaped, so searching for "GPA" finds the order id in a raw line as well
        // as in an encoded address.
        EXPECT_EQ(line.find("GPA"), std::string::npos) << "purchase data reached the log: " << line;
    }
}

TEST_F(PlatformApiTest, VerificationAddressesTakeTheStoredPlayerIdBeforeALoginAnswer) {
    // No player id is set from a login here, so the address falls back to the stored guest id. The
    // key covers "g-77" as it is, while the query carries "g%2D77".
    dc()->setFacebookUser(false);
    dc()->setGuestPlayerId("g-77");
    EXPECT_EQ(PlatformAPI::getGooglePayUrl("d", "s"),
              "https://lobby.test/pay/verifyGooglePayReskin?playerId=g%2D77&data=d&signature=s&key=" +
                  MD5::hexDigest(std::string(kSecret) + ",playerId=g-77,data=d,signature=s") +
                  "&appId=quillhaven");
}

}  // namespace
}  // namespace platform_test
