// The native methods of com/tolvanic/util/C, called from Java through the desktop U: what they
// change, show and post, and what they answer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "base/Value.h"
#include "platform/PickImageObserver.h"
#include "platform/ZQPayData.h"
#include "platform/ZQRoulettePayData.h"
#include "util/PayInfo.h"

namespace platform_test {
namespace {

using testing_support::jvm::utf16;

// What a purchase added, as opposed to the new balances. The equality operator lets whole vectors
// be compared, so a surplus or lacking notification fails as well as a wrong number.
struct Increments {
    int coins = 0;
    int gems = 0;
    int tickets = 0;
    bool operator==(const Increments& o) const {
        return coins == o.coins && gems == o.gems && tickets == o.tickets;
    }
};

// GoogleTest prints mismatches through this operator, in the order coins, gems, tickets.
std::ostream& operator<<(std::ostream& out, const Increments& i) {
    return out << "{" << i.coins << ", " << i.gems << ", " << i.tickets << "}";
}

// Watching all four names at once means that a wrong notification shows up in names() next to, or
// instead of, the expected one.
const std::vector<std::string> kPurchaseNotifications = {"PAYMENT", "ROULETTE_PAYMENT", "PAYMENT_FAILED",
                                                         "NOTIFY_PAYMENT_VERIFY_FAILED"};

class NativesTest : public PlatformTest {
protected:
    // The base set-up comes first, then the starting balances every test counts from: 1000 coins,
    // 10 gems and 5 tickets. The offer ties the product id "coins_1" to the price "$0.99", under
    // which the purchase is later marked as bought.
    void SetUp() override {
        PlatformTest::SetUp();
        dc()->setCoin(1000);
        dc()->setGem(10);
        dc()->tickets = 5;
        PayInfo firstOffer;
        firstOffer.payID = "coins_1";
        firstOffer.price = "$0.99";
        dc()->pays_first.push_back(firstOffer);
    }

    // Records the purchase notifications and the increments of each "PAYMENT".
    std::vector<Increments> m_payments;
    std::vector<std::pair<std::int64_t, int>> m_roulettes;
    // The callback writes into the two vectors above, so they are declared first: members are
    // built in order and destroyed in reverse, which keeps both alive for as long as this observer
    // exists.
    Posts m_posts{kPurchaseNotifications, [this](eng::Ref* object) {
                      // Different notifications carry different objects. dynamic_cast gives null
                      // for another type and also for a null object, so posts without a payload
                      // are simply passed over.
                      if (auto* pay = dynamic_cast<ZQPayData*>(object)) {
                          m_payments.push_back({pay->coinsAdded, pay->gemsAdded, pay->ticketsAdded});
                      }
                      if (auto* wheel = dynamic_cast<ZQRoulettePayData*>(object)) {
                          m_roulettes.emplace_back(wheel->reward, wheel->stopIndex);
                      }
                  }};
};

TEST_F(NativesTest, AVerifiedPurchaseUpdatesBalancesShowsSuccessAndPostsItsIncrements) {
    dc()->isBuying = true;
    // The answer holds the new totals, not the amounts bought. The increments come from
    // subtracting the old balances: 251000 - 1000 = 250000 coins, 15 - 10 = 5 gems and 8 - 5 = 3
    // tickets.
    DesktopU::native(
        "androidPaymentSuccess",
        std::string("{\"newCredits\":251000,\"newGems\":15,\"newTickets\":8,\"sku\":\"coins_1\"}"));

    EXPECT_EQ(dc()->getCoin(), 251000);
    EXPECT_EQ(dc()->getGem(), 15);
    EXPECT_EQ(dc()->tickets, 8);
    ASSERT_EQ(m_h.messageBoxes().size(), 1u);
    EXPECT_EQ(m_h.messageBoxes()[0].text, "Purchase Success");
    EXPECT_EQ(m_h.messageBoxes()[0].title, "Purchase");
    EXPECT_EQ(m_posts.names(), (std::vector<std::string>{"PAYMENT"}));
    EXPECT_EQ(m_payments, (std::vector<Increments>{{250000, 5, 3}}));
    EXPECT_FALSE(dc()->isBuying);
    EXPECT_TRUE(m_h.flushedSettings()->getBoolForKey("is_pay_user", false)) << "stored and flushed";
    // The sku in the answer matches the payID of the offer from SetUp, and the product is then
    // recorded under that offer's price.
    EXPECT_EQ(dc()->boughtProducts.count("$0.99"), 1u) << "the first-purchase offer is marked as bought";
}

// One answer with the balances it must lead to and the increments it must post. Balances are
// 64-bit while posted increments are int, so the two can differ when a change is too large.
struct PaymentCase {
    const char* name;
    std::int64_t coinsBefore;
    std::string json;
    std::int64_t coins, gems, tickets;  // after; gems 10 and tickets 5 before
    Increments added;
};

// Balances stay exact and increments are clamped: from 0 to 1099511627776 (2^40) posts INT_MAX.
// The gems value 4294967306 is 2^32 + 10 and the tickets value is 2^40 + 5, so cutting either to
// 32 bits would give back the old 10 and 5. 9223372036854775808 is one more than INT64_MAX and
// therefore keeps the old value.
const PaymentCase kPayments[] = {
    {"same balance", 1000, "{\"newCredits\":1000,\"newGems\":10,\"newTickets\":5}", 1000, 10, 5, {0, 0, 0}},
    {"only credits: the rest stays", 1000, "{\"newCredits\":2000}", 2000, 10, 5, {1000, 0, 0}},
    {"wrong types keep the old values",
     1000,
     "{\"newCredits\":2000,\"newGems\":\"99\",\"newTickets\":1.5}",
     2000,
     10,
     5,
     {1000, 0, 0}},
    {"a rise past 32 bits saturates",
     0,
     "{\"newCredits\":1099511627776}",
     1099511627776,
     10,
     5,
     {INT_MAX, 0, 0}},
    {"a fall past 32 bits saturates", 1099511627776, "{\"newCredits\":0}", 0, 10, 5, {INT_MIN, 0, 0}},
    {"64-bit extremes", INT64_MIN, "{\"newCredits\":9223372036854775807}", INT64_MAX, 10, 5, {INT_MAX, 0, 0}},
    {"no sku", 1000, "{\"newCredits\":1500,\"newGems\":12}", 1500, 12, 5, {500, 2, 0}},
    {"tickets and gems past 32 bits are exact",
     1000,
     "{\"newCredits\":1000,\"newGems\":4294967306,\"newTickets\":1099511627781}",
     1000,
     4294967306,
     1099511627781,
     {0, INT_MAX, INT_MAX}},
    {"balances past 64 bits keep the old values",
     1000,
     "{\"newCredits\":1000,\"newGems\":9223372036854775808,\"newTickets\":1e19}",
     1000,
     10,
     5,
     {0, 0, 0}},
};

TEST_F(NativesTest, PaymentAnswersTable) {
    for (const PaymentCase& c : kPayments) {
        SCOPED_TRACE(c.name);
        // Every call moves the balances, so each row starts from its own coins and from 10 gems
        // and 5 tickets again, with the recorded payments and message boxes emptied.
        dc()->setCoin(c.coinsBefore);
        dc()->setGem(10);
        dc()->tickets = 5;
        m_payments.clear();
        eng::clearMessageBoxes();
        DesktopU::native("androidPaymentSuccess", c.json);
        EXPECT_EQ(dc()->getCoin(), c.coins);
        EXPECT_EQ(dc()->getGem(), c.gems);
        EXPECT_EQ(dc()->tickets, c.tickets);
        // Exactly one payment per answer, even when nothing changed: the first row posts {0, 0, 0}
        // and still shows its message box.
        EXPECT_EQ(m_payments, (std::vector<Increments>{c.added}));
        EXPECT_EQ(m_h.messageBoxes().size(), 1u);
    }
}

// newCredits is required as a whole number that fits 64 bits, in a JSON object with nothing after
// it. Unlike bad gems or tickets, which keep their old values, a bad newCredits spoils the whole
// answer, as the row with only gems and tickets shows.
const std::optional<std::string> kUnusableAnswers[] = {
    std::nullopt,  // a null Java string
    std::string(""),
    std::string("{"),
    std::string("[]"),
    std::string("null"),
    std::string("\"newCredits\""),
    std::string("{\"newGems\":50,\"newTickets\":9}"),
    std::string("{\"newCredits\":\"5000\"}"),
    std::string("{\"newCredits\":12.5}"),
    std::string("{\"newCredits\":5000} trailing"),
    std::string("{\"newCredits\":99999999999999999999999}"),
};

TEST_F(NativesTest, AnUnusableVerificationAnswerIsARefusedVerification) {
    for (const char* method : {"androidPaymentSuccess", "androidRouletteVerifySuccess"}) {
        for (const std::optional<std::string>& answer : kUnusableAnswers) {
            SCOPED_TRACE(std::string(method) + " with " + answer.value_or("(null)"));
            m_payments.clear();
            m_roulettes.clear();
            // A new observer for each answer, so its names belong to this call alone.
            Posts posts(kPurchaseNotifications);
            eng::clearMessageBoxes();
            // Both flags start as true, so the checks below can tell the one that is cleared from
            // the one that is left alone.
            dc()->isBuying = true;
            dc()->isPaying = true;
            DesktopU::native(method, answer);

            EXPECT_EQ(posts.names(), (std::vector<std::string>{"NOTIFY_PAYMENT_VERIFY_FAILED"}));
            // Unchanged balances also cover the row that carries usable gems and tickets: nothing
            // is applied in part.
            EXPECT_EQ(dc()->getCoin(), 1000);
            EXPECT_EQ(dc()->getGem(), 10);
            EXPECT_EQ(dc()->tickets, 5);
            EXPECT_TRUE(m_h.messageBoxes().empty());
            EXPECT_FALSE(dc()->isBuying);
            EXPECT_TRUE(dc()->isPaying) << "the life cycle ends a purchase in progress, as after a refusal";
            EXPECT_FALSE(dc()->isRouletteLocked);
            EXPECT_FALSE(m_h.settings().hasKey("is_pay_user"));
        }
    }
}

// The flags the purchase road and the life cycle read, as one value.
struct Flags {
    bool isPaying, needKeepAppAlive, isChangingFacebookLogin, isBuying, isRouletteLocked;
    std::int64_t enterBackgroundTime;
    // Compares all six fields. A new flag has to be added here, in the printing operator and in
    // the test's flags and set lambdas, or a change to it goes unnoticed.
    bool operator==(const Flags& o) const {
        return isPaying == o.isPaying && needKeepAppAlive == o.needKeepAppAlive &&
               isChangingFacebookLogin == o.isChangingFacebookLogin && isBuying == o.isBuying &&
               isRouletteLocked == o.isRouletteLocked && enterBackgroundTime == o.enterBackgroundTime;
    }
};

std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "{paying " << f.isPaying << ", keepAlive " << f.needKeepAppAlive << ", changingLogin "
               << f.isChangingFacebookLogin << ", buying " << f.isBuying << ", wheelLocked "
               << f.isRouletteLocked << ", moment " << f.enterBackgroundTime << "}";
}

// Takes the native call for a refused purchase as the measure: it runs once per starting state,
// and each unusable answer must then leave the same flags as that call did. A change to one road
// without the other fails here.
TEST_F(NativesTest, AnUnusableVerificationAnswerLeavesTheFlagsAsTheJavaSidesRefusalDoes) {
    auto flags = [this] {
        return Flags{dc()->isPaying, dc()->needKeepAppAlive, dc()->isChangingFacebookLogin,
                     dc()->isBuying, dc()->isRouletteLocked, dc()->enterBackgroundTime};
    };
    auto set = [this](const Flags& f) {
        dc()->isPaying = f.isPaying;
        dc()->needKeepAppAlive = f.needKeepAppAlive;
        dc()->isChangingFacebookLogin = f.isChangingFacebookLogin;
        dc()->isBuying = f.isBuying;
        dc()->isRouletteLocked = f.isRouletteLocked;
        dc()->enterBackgroundTime = f.enterBackgroundTime;
    };
    // The second row has every flag set and the third has none, so both a flag wrongly cleared and
    // a flag wrongly set are caught.
    const Flags before[] = {
        {true, false, false, true, false, 0},  // a store purchase handed over, on the lobby
        {true, true, true, true, true, 1700000000000},
        {false, false, false, false, false, 0},
    };
    for (const Flags& start : before) {
        SCOPED_TRACE(::testing::PrintToString(start));
        set(start);
        DesktopU::native("androidPurchaseVerifyFailed");
        const Flags refused = flags();
        // The refusal ends the buying and nothing else.
        Flags expected = start;
        expected.isBuying = false;
        // Pins the measure itself first; otherwise both roads could go wrong in the same way and
        // still agree.
        EXPECT_EQ(refused, expected);

        for (const char* method : {"androidPaymentSuccess", "androidRouletteVerifySuccess"}) {
            for (const std::optional<std::string>& answer : kUnusableAnswers) {
                SCOPED_TRACE(std::string(method) + " with " + answer.value_or("(null)"));
                set(start);
                // The flags were put back to the starting state just before, since the previous
                // call may have cleared isBuying.
                DesktopU::native(method, answer);
                EXPECT_EQ(flags(), refused);
            }
        }
    }
}

TEST_F(NativesTest, AVerifiedWheelPurchaseSetsCoinsLocksTheWheelAndPostsRewardAndStop) {
    // The stop index and the reward travel in the posted object, while the coins are set directly
    // from newCredits. The reward is not added to the balance: 5000 is the total after the
    // purchase.
    DesktopU::native("androidRouletteVerifySuccess",
                     std::string("{\"newCredits\":5000,\"stopIndex\":3,\"reward\":4000}"));
    EXPECT_EQ(dc()->getCoin(), 5000);
    EXPECT_TRUE(dc()->isRouletteLocked);
    ASSERT_EQ(m_h.messageBoxes().size(), 1u);
    EXPECT_EQ(m_h.messageBoxes()[0].text, "Roulette Purchase Success");
    EXPECT_EQ(m_h.messageBoxes()[0].title, "Purchase");
    EXPECT_EQ(m_posts.names(), (std::vector<std::string>{"ROULETTE_PAYMENT"}));
    EXPECT_EQ(m_roulettes, (std::vector<std::pair<std::int64_t, int>>{{4000, 3}}));

    // Missing payload fields read as 0; a reward past 32 bits is kept whole.
    m_roulettes.clear();
    // Only newCredits is needed for the wheel to be accepted. This answer posts {0, 0}, and the
    // next keeps 5000000000, which a 32-bit field could not hold.
    DesktopU::native("androidRouletteVerifySuccess", std::string("{\"newCredits\":6000}"));
    DesktopU::native("androidRouletteVerifySuccess",
                     std::string("{\"newCredits\":7000,\"reward\":5000000000}"));
    EXPECT_EQ(m_roulettes, (std::vector<std::pair<std::int64_t, int>>{{0, 0}, {5000000000, 0}}));

    // The lock set by a verified wheel purchase stays until this call; the two further purchases
    // above did not clear it.
    DesktopU::native("unlockRoulette");
    EXPECT_FALSE(dc()->isRouletteLocked);
}

TEST_F(NativesTest, PurchaseFailuresPostTheirNotificationAndEndTheBuying) {
    struct Failure {
        const char* method;
        const char* posted;
    };
    for (const Failure& f : {Failure{"androidPurchaseFailed", "PAYMENT_FAILED"},
                             Failure{"androidPurchaseVerifyFailed", "NOTIFY_PAYMENT_VERIFY_FAILED"}}) {
        SCOPED_TRACE(f.method);
        Posts posts(kPurchaseNotifications);
        dc()->isBuying = true;
        DesktopU::native(f.method);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{f.posted}));
        // Failure posts carry no object, so observers of these two names must not expect one.
        EXPECT_EQ(posts.withObject(), (std::vector<bool>{false}));
        EXPECT_FALSE(dc()->isBuying);
        EXPECT_EQ(dc()->getCoin(), 1000);
    }
}

TEST_F(NativesTest, FacebookResultsPostTheTokenAndClearTheLoginChange) {
    std::vector<std::string> tokens;
    Posts posts({"FACEBOOK_LOGIN_SUCCESS", "FACEBOOK_LOGIN_FAILED"}, [&](eng::Ref* object) {
        if (auto* text = dynamic_cast<eng::String*>(object)) tokens.push_back(text->value());
    });
    // The four bytes in the middle are one character outside the 16-bit range, which Java holds as
    // two UTF-16 units. It must come back as the same four bytes.
    const std::string emoji = "EAAB\xF0\x9F\x98\x80z";
    for (const std::optional<std::string>& token :
         {std::optional<std::string>("EAABtoken"), std::optional<std::string>(""),
          std::optional<std::string>(emoji), std::optional<std::string>()}) {
        // Set again before every call, because each result clears it.
        dc()->isChangingFacebookLogin = true;
        DesktopU::native("fbloginsuccess", token);
        EXPECT_FALSE(dc()->isChangingFacebookLogin);
    }
    dc()->isChangingFacebookLogin = true;
    DesktopU::native("fbloginfailed");
    EXPECT_FALSE(dc()->isChangingFacebookLogin);

    EXPECT_EQ(posts.names(), (std::vector<std::string>{"FACEBOOK_LOGIN_SUCCESS", "FACEBOOK_LOGIN_SUCCESS",
                                                       "FACEBOOK_LOGIN_SUCCESS", "FACEBOOK_LOGIN_SUCCESS",
                                                       "FACEBOOK_LOGIN_FAILED"}));
    EXPECT_EQ(posts.withObject(), (std::vector<bool>{true, true, true, true, false}));
    // A null token is still posted with a String object, whose text is empty, so an observer
    // cannot tell it from an empty token but need not check for a null object either.
    EXPECT_EQ(tokens, (std::vector<std::string>{"EAABtoken", "", emoji, ""}));
}

TEST_F(NativesTest, QueriesAnswerTheirTexts) {
    EXPECT_EQ(DesktopU::native("k"), std::optional<std::string>(storeKey()));
    EXPECT_EQ(DesktopU::native("uid"), std::optional<std::string>("")) << "before any login answer";
    EXPECT_EQ(DesktopU::native("clickRate"), std::optional<std::string>("0"));
    EXPECT_EQ(DesktopU::native("activeRate"), std::optional<std::string>("0"));

    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the 1 would become part of the last escape.
    dc()->playerId =
        "p\xF0\x9F\x98\x80"
        "1";
    dc()->tapjoyClick = 17;
    dc()->tapjoyActive = -2;
    // Reads the answer as UTF-16, the form Java sees, to check that the character arrives as a
    // proper surrogate pair and not as separate bytes.
    EXPECT_EQ(DesktopU::runNative("caller", "uid"), std::optional<std::u16string>(u"p\U0001F600"
                                                                                  "1"));
    EXPECT_EQ(DesktopU::native("clickRate"), std::optional<std::string>("17"));
    EXPECT_EQ(DesktopU::native("activeRate"), std::optional<std::string>("-2"));
    // The key was handed out by the call to k above, so this searches every log line written so
    // far for it.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(storeKey()), std::string::npos) << "the store key reached the log";
    }
}

TEST_F(NativesTest, WithoutAStoreKeyKAnswersEmptyText) {
    m_env.clear("QH_STORE_PUBLIC_KEY");
    // Loading again after the variable is cleared replaces the key from the fixture; the result of
    // load does not matter here and is dropped on purpose.
    static_cast<void>(
        Singleton<AppConfig>::getInstance()->load(""));  // without a store key, whatever else is set
    EXPECT_EQ(DesktopU::native("k"), std::optional<std::string>(""));
    EXPECT_TRUE(m_log.contains("no store public key"));
}

class PickRecorder : public PickImageObserver {
public:
    void onPickImageFail(int code) override { events.push_back("fail " + std::to_string(code)); }
    void onPickImageSuccess(std::string path) override { events.push_back("success " + path); }
    std::vector<std::string> events;
};

TEST_F(NativesTest, TheAvatarAnswerReachesTheWaitingObserver) {
    PickRecorder observer;
    // Opening the gallery makes this observer the one that waits. It must live until the answer
    // comes, since only its address is passed.
    PlatformAPI::openGallary(&observer);
    DesktopU::native("uploadAvatar", std::nullopt, std::nullopt, 0);
    // An answer uses up the waiting observer, so it is registered again for the second one.
    PlatformAPI::openGallary(&observer);
    DesktopU::native("uploadAvatar", std::string("/sdcard/caf\xC3\xA9.png"), std::nullopt, 1);
    // Nobody waits any more, so this answer is dropped; the list below ends after two entries.
    DesktopU::native("uploadAvatar", std::string("/sdcard/nobody.png"), std::nullopt, 1);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"fail 0", "success /sdcard/caf\xC3\xA9.png"}));
}

}  // namespace
}  // namespace platform_test
