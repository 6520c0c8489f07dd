/*
 * Drives DataCenter, the holder of player settings, rating prompts and purchase offers, and reads
 * the settings file back to see what was really stored. A test prepares the file, opens the store
 * on it and then resets the DataCenter, in that order, because the object outlives single tests
 * and would otherwise keep earlier values. Fields that are not loaded from the file, such as
 * rate_type, are set after the reset. The last test moves a controlled clock instead of waiting.
 */
#include "util/DataCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "Harness.h"
#include "StateFixture.h"
#include "base/Log.h"
#include "services/SettingsStore.h"

namespace {

using util_test::FreshInstall;

class DataCenterTest : public ::testing::Test, protected FreshInstall {
protected:
    // Shared with the other tests, so changes made through these pointers last until the next
    // reset.
    DataCenter* dc = dataCenter();
    eng::SettingsStore* store = eng::SettingsStore::getInstance();

    // Writes a settings file as an earlier run of the app would have left it,
    // and starts over on it.
    void startWith(const std::string& json) {
        // The file has to exist before the store opens it, and the reset comes last so that it
        // works on the newly opened contents.
        ASSERT_TRUE(util_test::writeFile(settingsPath(), json));
        store->open(settingsPath());
        dc->resetForTest();
    }
    // No settings file at all, as on a fresh install.
    void startFresh() {
        // With an error code, a removal that fails does not throw.
        std::error_code ec;
        std::filesystem::remove(settingsPath(), ec);
        store->open(settingsPath());
        dc->resetForTest();
    }
    // Answers -1 when the count is missing or not an integer, which keeps that apart from a stored
    // 0.
    int rateCountOnDisk() const {
        Json::Value v = onDisk()["rate_count"];
        return v.isInt() ? v.asInt() : -1;
    }
};

TEST_F(DataCenterTest, FreshInstallDefaults) {
    // Whatever an earlier test left behind must not survive a fresh start.
    dc->setGem(99);
    dc->addCoin(500);
    dc->rate_freq = 0;
    dc->rouletteProductIds.clear();
    dc->boughtProducts["$0.99"] = 1;

    struct Start {
        const char* what;
        bool writeFile;
        const char* content;
    };
    // The row without a file has to stay first: the others create the file, and nothing in the
    // loop removes it.
    const Start starts[] = {
        {"no settings file", false, ""}, {"an empty JSON object", true, "{}"}, {"an empty file", true, ""}};
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        if (s.writeFile) {
            ASSERT_TRUE(util_test::writeFile(settingsPath(), s.content));
        }
        store->open(settingsPath());
        dc->resetForTest();

        EXPECT_TRUE(dc->isSound());
        EXPECT_TRUE(dc->isMusic());
        EXPECT_TRUE(dc->isNotify());
        EXPECT_FALSE(dc->isRated());
        EXPECT_FALSE(dc->isFacebookUser());
        EXPECT_EQ(dc->getGem(), 10);
        EXPECT_EQ(dc->getCoin(), 0);
        EXPECT_EQ(dc->getExp(), 0);
        EXPECT_EQ(dc->rate_freq, 5);
        EXPECT_EQ(dc->rate_limit, 50);
        EXPECT_EQ(dc->rate_type, 0);
        EXPECT_EQ(dc->boostIndex, -1);
        EXPECT_TRUE(dc->boughtProducts.empty());
        EXPECT_EQ(
            dc->rouletteProductIds,
            (std::vector<std::string>{
                "com.tamberline.quillhaven.roulette.000001", "com.tamberline.quillhaven.roulette.000002",
                "com.tamberline.quillhaven.roulette.000003", "com.tamberline.quillhaven.roulette.000004",
                "com.tamberline.quillhaven.roulette.000005", "com.tamberline.quillhaven.roulette.000006"}));
        EXPECT_EQ(dc->roulettePrices, (std::vector<float>{0.99f, 4.99f, 9.99f, 19.99f, 69.99f, 99.99f}));
        // Nobody is logged in: no id anywhere.
        EXPECT_EQ(dc->getPlayerId(), "");
    }
}

TEST_F(DataCenterTest, NeedRateCountsChecksAndPromptsFromTheLimitEveryFrequency) {
    // Prompts off: the counter is left alone.
    startWith(R"({"rate_count": 49})");
    // rate_type is still at its default of 0 here, which turns prompting and counting off.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(dc->needRate());
    EXPECT_EQ(rateCountOnDisk(), 49);

    startFresh();
    dc->rate_type = 1;
    std::vector<int> prompts;
    // With the default limit of 50 and frequency of 5, the run ends one past the third prompt, so
    // a check right after a prompt is covered too.
    for (int check = 1; check <= 61; ++check) {
        if (dc->needRate()) prompts.push_back(check);
        ASSERT_EQ(rateCountOnDisk(), check) << "each counted check is flushed at once";
    }
    // 49 no, 50 yes, 51 no, 55 yes, and so on every fifth check.
    EXPECT_EQ(prompts, (std::vector<int>{50, 55, 60}));

    // A player who rated is never asked again, and the counter stops.
    dc->setRated();
    EXPECT_FALSE(dc->needRate());
    EXPECT_EQ(rateCountOnDisk(), 61);
}

TEST_F(DataCenterTest, NeedRateWithAFrequencyOfZeroOrLessNeverPrompts) {
    for (int freq : {0, -1, -5}) {
        SCOPED_TRACE(freq);
        startFresh();
        dc->rate_type = 1;
        dc->rate_freq = freq;
        // A limit of 0 puts all 60 checks beyond it, leaving only the frequency to hold the prompt
        // back. The checks are still counted.
        dc->rate_limit = 0;
        for (int check = 1; check <= 60; ++check) ASSERT_FALSE(dc->needRate());
        EXPECT_EQ(rateCountOnDisk(), 60);
    }
}

TEST_F(DataCenterTest, NeedUpdateRateAsksOnlyWhenThisVersionWantsIt) {
    // Rated an earlier version, not this one.
    startWith(R"({"is_rate": true, "rate_count": 49})");
    dc->rate_type = 1;
    // No update rating wanted until the lobby names this version.
    EXPECT_TRUE(dc->isUpdateRated());
    // While no update rating is wanted the check returns without counting, so the stored 49 stays.
    EXPECT_FALSE(dc->needUpdateRate());
    EXPECT_EQ(rateCountOnDisk(), 49);

    // The same number as in the stored key is_update_rate_622, which makes the wish apply to this
    // version.
    dc->update_rate_version = 622;
    EXPECT_FALSE(dc->isUpdateRated());
    EXPECT_TRUE(dc->needUpdateRate());  // check 50
    // Check 51 is counted but lies between prompts, with the next due at 55.
    EXPECT_FALSE(dc->needUpdateRate());
    EXPECT_EQ(rateCountOnDisk(), 51);

    dc->setUpdateRated();
    EXPECT_TRUE(dc->isUpdateRated());
    EXPECT_FALSE(dc->needUpdateRate());
    EXPECT_EQ(rateCountOnDisk(), 51);

    // A player who never rated gets the normal prompt, not the update one.
    startWith(R"({"rate_count": 49})");
    dc->rate_type = 1;
    dc->update_rate_version = 622;
    // The file has no is_rate, so the update check answers no and leaves the counter for needRate.
    EXPECT_FALSE(dc->needUpdateRate());
    EXPECT_EQ(rateCountOnDisk(), 49);
}

TEST_F(DataCenterTest, EveryStoredSettingIsOnDiskAtOnce) {
    struct Write {
        const char* what;
        std::function<void(DataCenter*)> act;
        std::vector<std::pair<std::string, Json::Value>> expected;
    };
    // Each row pairs one call with the keys it must leave on disk. setRated has two, because a
    // first rating also counts as the rating of this version.
    const std::vector<Write> writes = {
        {"setSoud", [](DataCenter* d) { d->setSoud(false); }, {{"is_sound", false}}},
        {"setMusic", [](DataCenter* d) { d->setMusic(false); }, {{"is_music", false}}},
        {"setNotify", [](DataCenter* d) { d->setNotify(false); }, {{"is_notify", false}}},
        {"setRated", [](DataCenter* d) { d->setRated(); }, {{"is_rate", true}, {"is_update_rate_622", true}}},
        {"setUpdateRated", [](DataCenter* d) { d->setUpdateRated(); }, {{"is_update_rate_622", true}}},
        {"setFacebookUser", [](DataCenter* d) { d->setFacebookUser(true); }, {{"is_facebook_user", true}}},
        {"addSpinTime",
         [](DataCenter* d) {
             // The return value is the count after the increment, so the first spin gives 1.
             EXPECT_EQ(d->addSpinTime(), 1);
             EXPECT_EQ(d->addSpinTime(), 2);
         },
         {{"spin_count", 2}}},
        {"needRate",
         [](DataCenter* d) {
             // A rate_type of 2 enables counting just as 1 does.
             d->rate_type = 2;
             d->needRate();
         },
         {{"rate_count", 1}}},
        {"setGuestPlayerId",
         [](DataCenter* d) { d->setGuestPlayerId("g-20260101"); },
         {{"guestPlayerId", "g-20260101"}}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // Starting without a file means that a key found afterwards was written by this row's
        // call.
        startFresh();
        w.act(dc);
        Json::Value disk = onDisk();
        ASSERT_TRUE(disk.isObject()) << "nothing was flushed";
        // A key that is absent reads as a null value, which equals none of the expected ones,
        // false included.
        for (const auto& [key, value] : w.expected) EXPECT_EQ(disk[key], value) << key;
    }

    // Switching back on is written as well, not only the first change.
    startWith(R"({"is_sound": false, "is_music": false})");
    EXPECT_FALSE(dc->isSound());
    dc->setSoud(true);
    dc->setMusic(true);
    EXPECT_EQ(onDisk()["is_sound"], Json::Value(true));
    EXPECT_EQ(onDisk()["is_music"], Json::Value(true));
}

// A playerId that is set wins; otherwise the login kind chooses between the stored Facebook and
// guest ids.
TEST_F(DataCenterTest, PlayerIdFallsBackToTheStoredIdOfTheLoginKind) {
    startWith(R"({"facebookPlayerId": "fb-77"})");
    dc->setGuestPlayerId("g-12");
    eng::LogCapture log;

    EXPECT_EQ(dc->getPlayerId(), "g-12");
    // Both stored ids are logged, whichever of them is returned.
    EXPECT_TRUE(log.contains("facebookId = fb-77"));
    EXPECT_TRUE(log.contains("guestId= g-12"));

    dc->setFacebookUser(true);
    EXPECT_EQ(dc->getPlayerId(), "fb-77");

    log.clear();
    dc->playerId = "10042";
    EXPECT_EQ(dc->getPlayerId(), "10042");
    // With playerId set the stored ids are not looked up, so their log lines do not appear.
    EXPECT_TRUE(log.lines().empty());
}

PayInfo offer(const std::string& id, const std::string& price) {
    PayInfo p;
    p.payID = id;
    p.price = price;
    return p;
}

// Numbered from 1, with the number in both id and price: the third is first.3 at $3.99. Zero gives
// an empty list.
std::vector<PayInfo> offers(int n) {
    std::vector<PayInfo> list;
    for (int i = 1; i <= n; ++i)
        list.push_back(offer("first." + std::to_string(i), "$" + std::to_string(i) + ".99"));
    return list;
}

// The result has five slots, and at most one is filled, at the position of its offer. With three
// offers and only $3.99 bought, the last one left is the second, so slot two holds first.2.
TEST_F(DataCenterTest, FirstPaymentSlotHoldsTheLastOfferNotBought) {
    using Slots = std::vector<std::string>;
    struct Case {
        const char* what;
        int offerCount;
        std::vector<std::string> boughtPrices;
        Slots expected;
    };
    const Case cases[] = {
        {"no offers", 0, {}, {"", "", "", "", ""}},
        {"third bought, second not", 3, {"$3.99"}, {"", "first.2", "", "", ""}},
        {"none bought", 3, {}, {"", "", "first.3", "", ""}},
        {"all bought", 3, {"$1.99", "$2.99", "$3.99"}, {"", "", "", "", ""}},
        {"only the first left", 3, {"$2.99", "$3.99"}, {"first.1", "", "", "", ""}},
        // Past five offers the rest are ignored: the fifth is the last that counts.
        {"seven offers", 7, {}, {"", "", "", "", "first.5"}},
        {"seven offers, first five bought",
         7,
         {"$1.99", "$2.99", "$3.99", "$4.99", "$5.99"},
         {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dc->pays_first = offers(c.offerCount);
        dc->boughtProducts.clear();
        // Purchases are recorded by price text, not by product id.
        for (const std::string& price : c.boughtPrices) dc->boughtProducts[price] = 1;
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check.
        eng::LogCapture log;
        EXPECT_EQ(dc->getFirstPaymentList(), c.expected);
        EXPECT_EQ(log.contains("only the first 5 are used"), c.offerCount > 5);
    }
}

TEST_F(DataCenterTest, MarkFirstPaymentMarksTheOfferPriceInBothLists) {
    dc->pays_first = offers(3);
    dc->pays_coins = {offer("coins.small", "$1.99"), offer("coins.big", "$19.99")};
    eng::LogCapture log;

    // An id that is in neither list is logged but marks nothing.
    dc->markFirstPayment("no.such.product");
    EXPECT_TRUE(dc->boughtProducts.empty());
    EXPECT_TRUE(log.contains("markFirstPayment no.such.product"));
    EXPECT_FALSE(log.contains("found"));

    dc->markFirstPayment("first.3");
    EXPECT_EQ(dc->boughtProducts, (std::map<std::string, int>{{"$3.99", 1}}));
    EXPECT_EQ(dc->getFirstPaymentList(), (std::vector<std::string>{"", "first.2", "", "", ""}));

    // A coin offer that shares a price text with a first-purchase offer hides it too.
    dc->markFirstPayment("coins.small");
    EXPECT_EQ(dc->boughtProducts, (std::map<std::string, int>{{"$1.99", 1}, {"$3.99", 1}}));
    // Counts over the whole test: one for first.3 and one for coins.small, none for the unknown
    // id.
    EXPECT_EQ(log.count("found"), 2u);
}

class DataCenterClockTest : public ::testing::Test, protected FreshInstall {
protected:
    testing_support::Harness h;
};

TEST_F(DataCenterClockTest, BonusTimeoutCountsDownOnTheDeviceClockAndGoesNegative) {
    DataCenter* dc = dataCenter();
    // The timeout is an absolute time in seconds, so the milliseconds are divided before the 30
    // are added.
    dc->bonuse_timeout = static_cast<int>(eng::WallClock::nowMs() / 1000) + 30;
    EXPECT_EQ(dc->getSpecialBonusTimeout(), 30);
    h.advance(10);
    EXPECT_EQ(dc->getSpecialBonusTimeout(), 20);
    // The jump is in milliseconds while advance takes seconds: 20 left minus 25 gives -5, and the
    // result is not held at zero.
    h.jumpWall(25000);
    EXPECT_EQ(dc->getSpecialBonusTimeout(), -5);
}

}  // namespace
