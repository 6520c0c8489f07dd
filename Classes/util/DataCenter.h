#pragma once
// The one shared state of the game: the logged-in player, the server addresses
// learned at login, the lobby configuration, the bonus, happy-hour, prize-wheel
// and mystery-gift state, the rating-prompt settings and the app's life-cycle
// flags. Request decoders write it; scenes, dialogs and scripts read it. It
// also owns a few stored settings, each flushed as soon as it is written.
// Main thread only; reached through Singleton<DataCenter>.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "util/ADInfo.h"
#include "util/EarnFreeInfo.h"
#include "util/FreeADInfo.h"
#include "util/FreeSpinGame.h"
#include "util/GameInfo.h"
#include "util/MysteryGift.h"
#include "util/PayInfo.h"

namespace eng {
class Scene;
}

template <class T>
class Singleton;

class DataCenter : public eng::Ref {
public:
    static constexpr int kFirstPaymentSlots = 5;

    bool isPayUser = false;
    int boostIndex = -1;
    int show_ads = 0;
    int launchNum = 0;
    int rateShowed = 0;
    bool show_tapjoy = false;
    // Spins between interstitials; 0 until a login answer sets it.
    int applovin_interval = 0;
    std::string playerId;
    int lifetime_spins = 0;
    std::int64_t experience = 0;
    std::int64_t level_max_xp = 0;
    int level = 0;
    bool level_up = false;
    bool unlock_slot = false;
    // The bet list, bet per line.
    std::vector<int> denominations;
    int default_denomination = 0;
    int credits_to_award = 0;
    int tickets_to_award = 0;
    // Device-clock second at which the timed bonus can be collected.
    int bonuse_timeout = 0;
    bool isHappyTime = false;
    int happyEndTime = 0;
    int happyBeginTime = 0;
    bool needShowFree = false;
    int serverTime = 0;
    int leveled_up_bonus = 0;
    int gameSlotsID = 0;
    bool checkGameResFlag = false;
    std::vector<GameInfo> gameMaps;
    std::vector<ADInfo> ads;
    std::vector<FreeADInfo> freeAds;
    bool showFreeAds = false;
    std::vector<PayInfo> pays_coins;
    std::vector<PayInfo> pays_gems;
    std::vector<PayInfo> pays_ads;
    std::vector<PayInfo> pays_happyTime;
    std::vector<PayInfo> pays_first;
    std::vector<EarnFreeInfo> frees;
    int tapjoyClick = 0;
    int tapjoyActive = 0;
    std::string avatar;
    std::string avatarViewServer;
    std::string avatarUploadServer;
    std::string name;
    std::string token;
    int like = 0;
    std::int64_t tickets = 0;
    int bonus_level = 0;
    int msg_count = 0;
    int friend_request_count = 0;
    int available_ver = 0;
    int must_last_ver = 0;
    // The login answer's "config" "invite_bonus"; 0 when it sends none.
    int invite_bonus = 0;
    std::string submitSpinData;
    // The downloaded file to delete when a download ends; empty for none.
    std::string filefullPath;
    std::vector<std::vector<std::string> > normalColumns;
    std::vector<std::vector<std::string> > freeSpinColumns;
    std::vector<std::string> emails;
    std::string api_tour;
    std::string classic_slots_api;
    std::string update_url;
    FreeSpinGame freeSpinGame;
    // The shared bet index into `denominations`.
    int defaultBetIndex = 0;
    bool isUnlockBet = false;
    int unlockBet = 0;
    bool tbxQuickMatchOn = false;
    bool tbxQuickNotificationOn = false;
    bool isUnlockGame = false;
    std::string unlockGame;
    // A store or prize-wheel purchase is with the Java side.
    bool isPaying = false;
    // The player was sent to another app; the next trip to the background does not count.
    bool needKeepAppAlive = false;
    int currentServerTime = 0;
    int rate_freq = 5;
    // Rating prompts are off while 0.
    int rate_type = 0;
    int rate_limit = 50;
    int update_rate_version = 0;
    bool isMaintance = false;
    int maintanceTime = 0;
    // Wall-clock milliseconds of the last trip to the background from a re-login scene.
    std::int64_t enterBackgroundTime = 0;
    bool isChangingFacebookLogin = false;
    bool supportNotification = false;
    bool isBuying = false;
    std::vector<std::int64_t> rouletteValues;
    std::vector<std::vector<std::int64_t> > dollarRoulettes;
    std::vector<std::string> rouletteProductIds{
        "com.tamberline.quillhaven.roulette.000001", "com.tamberline.quillhaven.roulette.000002",
        "com.tamberline.quillhaven.roulette.000003", "com.tamberline.quillhaven.roulette.000004",
        "com.tamberline.quillhaven.roulette.000005", "com.tamberline.quillhaven.roulette.000006"};
    std::vector<float> roulettePrices{0.99f, 4.99f, 9.99f, 19.99f, 69.99f, 99.99f};
    std::int64_t nextFreeTime = 0;
    std::int64_t rouletteCurrentTime = 0;
    bool isFreeRoulette = false;
    bool isRouletteLocked = false;
    int mysteryGiftAimLevel = 0;
    std::vector<MysteryGift> mysteryGifts;
    // The machine whose last tournament result the lobby is to fetch when it shows; -1 for none.
    int lastRankGameId = -1;
    // Bought product keys (product ids and offer price texts), each with 1.
    std::map<std::string, int> boughtProducts;

    std::int64_t getCoin() const { return m_coin; }
    void setCoin(std::int64_t coin) { m_coin = coin; }
    // A negative amount takes coins off.
    void addCoin(std::int64_t coin) { m_coin += coin; }
    std::int64_t getGem() const { return m_gem; }
    void setGem(std::int64_t gem) { m_gem = gem; }
    void addGem(std::int64_t gem) { m_gem += gem; }
    // The scripts' own experience counter, apart from `experience`.
    std::int64_t getExp() const { return m_exp; }
    void addExp(std::int64_t exp) { m_exp += exp; }

    // Counts one more spin in "spin_count" and answers the new count.
    int addSpinTime();

    bool isSound();
    bool isMusic();
    bool isNotify();
    void setSoud(bool on);
    void setMusic(bool on);
    void setNotify(bool on);

    bool isRated();
    // Rated, and rated this version.
    void setRated();
    void setUpdateRated();
    // True unless an update rating is wanted for this version and not given yet.
    bool isUpdateRated();
    // The rating-prompt checks; each counted check moves "rate_count" on.
    bool needRate();
    bool needUpdateRate();

    bool isFacebookUser();
    void setFacebookUser(bool on);
    // The guest id the login answer hands out, kept for the next login.
    void setGuestPlayerId(const std::string& id);
    // The in-memory id, else the stored one of the kind of login in use.
    std::string getPlayerId();

    // Seconds until the timed bonus can be collected; 0 or less: now.
    int getSpecialBonusTimeout() const;
    // Five slots; at most one holds a product id: that of the last first-purchase
    // offer not bought yet, in its own slot.
    std::vector<std::string> getFirstPaymentList() const;
    // Marks the first-purchase offer and the coin offer with this product id as bought.
    void markFirstPayment(const std::string& productId);

    // Back to the login scene, which logs in again. The scene comes from the factory the lobby layer
    // registers at start-up (the shared state names no screen); without one nothing happens.
    void jump2Loading();
    using SceneFactory = eng::Scene* (*)();
    static void setLoginSceneFactory(SceneFactory factory);
    // The machine list, where machines and their loading scenes go back to. Built by the factory
    // the lobby layer registers at start-up; null (with a log line) when none is registered.
    static eng::Scene* gameListScene();
    static void setGameListSceneFactory(SceneFactory factory);

    // Tests: the start values again, in the same object, over whatever settings
    // store is open now. The game never calls it.
    void resetForTest();

private:
    friend class Singleton<DataCenter>;
    DataCenter() = default;

    // One counted rating check: moves "rate_count" on and judges the new count.
    bool countRateCheck();

    std::int64_t m_coin = 0;
    std::int64_t m_gem = 10;
    std::int64_t m_exp = 0;
};
