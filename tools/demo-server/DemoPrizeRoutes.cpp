// The prizes' routes: the timed bonus, the prize wheel and the mystery gifts.
#include <algorithm>

#include "DemoWorld.h"

namespace demo {

namespace {

constexpr int kBonusCredits = 25000;
constexpr int kBonusSeconds = 600;

// Petal i holds 1000 * i, so the list runs from 1000 to 16000. The configuration shows this list
// and a spin pays from it, which keeps the two in step; its length must match the 16 that
// wheelSpin takes its remainder by.
Json::Value wheelValues() {
    Json::Value values(Json::arrayValue);
    for (int i = 1; i <= 16; ++i) values.append(1000 * i);
    return values;
}

}  // namespace

// The two bonus routes find the player by the query's id and go through signedBy; the wheel and
// gift routes find the player by token. The handlers capture this, so the world must outlive its
// routes.
void DemoWorld::installPrizeRoutes() {
    using R = const testnet::Request&;
    using P = Player&;
    route("GET", "/player/collectbonus",
          signedBy({"playerId"}, forPlayer(Named::QueryId, [this](P p, R) { return collectBonus(p); })));
    route("GET", "/player/gettimeuntilbonus",
          signedBy({"playerId"}, forPlayer(Named::QueryId, [this](P p, R) { return timeUntilBonus(p); })));
    route("GET", "/api/app/roullete.getRoullete",
          forPlayer(Named::QueryToken, [this](P p, R) { return wheelConfiguration(p); }));
    route("GET", "/api/app/roullete.spin",
          forPlayer(Named::QueryToken, [this](P p, R) { return wheelSpin(p); }));
    route("GET", "/api/app/mysteryGift.getMysteryGift",
          forPlayer(Named::QueryToken, [this](P p, R) { return giftList(p); }));
    route("GET", "/api/app/mysteryGift.collectGift",
          forPlayer(Named::QueryToken, [this](P p, R) { return giftCollect(p); }));
}

testnet::Response DemoWorld::collectBonus(Player& p) {
    const std::int64_t t = now();
    Json::Value v;
    // A claim at second 1000 sets nextBonus to 1600: at 1599 the refusal reports 1 second left, at
    // 1600 the bonus pays again. A refusal changes nothing on the player.
    if (t < p.nextBonus) {
        Json::Value e;
        e["status"] = "error";
        e["msg"] = "the bonus is not ready";
        e["secondsLeft"] = Json::Int64(p.nextBonus - t);
        return answer(e);
    }
    p.credits += kBonusCredits;
    p.tickets += 1;
    // The wait counts from this claim, not from when the bonus fell due, so a late player gathers
    // no extra bonuses.
    p.nextBonus = t + kBonusSeconds;
    v["secondsLeft"] = kBonusSeconds;
    v["credits_to_award"] = kBonusCredits;
    v["tickets_to_award"] = 1;
    v["newCredits"] = Json::Int64(p.credits);
    v["newTickets"] = Json::Int64(p.tickets);
    return ok(v);
}

testnet::Response DemoWorld::timeUntilBonus(Player& p) {
    Json::Value v;
    // An overdue bonus gives a negative difference; it is reported as 0, ready now.
    v["seconds"] = Json::Int64(std::max<std::int64_t>(0, p.nextBonus - now()));
    v["credits_to_award"] = kBonusCredits;
    v["bonus_level"] = 1;
    v["msg_count"] = 0;
    return ok(v);
}

testnet::Response DemoWorld::wheelConfiguration(Player& p) {
    const std::int64_t t = now();
    Json::Value v;
    Json::Value& result = v["result"];
    result["roullete"] = wheelValues();
    for (int wheel = 1; wheel <= 6; ++wheel) {
        Json::Value values(Json::arrayValue);
        // Wheel 6 ends at 100000 * 6 * 16 = 9,600,000.
        for (int i = 1; i <= 16; ++i) values.append(Json::Int64(100000LL * wheel * i));
        result["dollar_roulletes"].append(values);
    }
    // The same boundary as in wheelSpin: the spin is free from the very second nextFreeSpin names.
    result["free_roulette"] = t >= p.nextFreeSpin;
    result["nextFreeTime"] = Json::Int64(p.nextFreeSpin);
    result["currentTime"] = Json::Int64(t);
    return ok(v);
}

testnet::Response DemoWorld::wheelSpin(Player& p) {
    const std::int64_t t = now();
    // Refused before m_seed moves on, so an early request uses up no stop.
    if (t < p.nextFreeSpin) return error("no free spin yet");
    // The wheel counts its petals from 1 at the pointer: stop k pays the value of petal k - 1.
    const int stop = 1 + static_cast<int>(m_seed++ % 16);
    // With m_seed at 20 the remainder is 4, the stop 5 and the reward element 4, 5000.
    const std::int64_t reward = wheelValues()[stop - 1].asInt64();
    p.credits += reward;
    p.nextFreeSpin = t + 24 * 3600;
    Json::Value v;
    Json::Value& result = v["result"];
    result["roulleteResult"]["stopIndex"] = stop;
    result["roulleteResult"]["reward"] = Json::Int64(reward);
    result["newCredits"] = Json::Int64(p.credits);
    result["currentTime"] = Json::Int64(t);
    result["nextTime"] = Json::Int64(p.nextFreeSpin);
    return ok(v);
}

Json::Value DemoWorld::giftsOf(const Player& p) {
    Json::Value gifts(Json::arrayValue);
    for (const Gift& g : p.gifts) {
        Json::Value e;
        e["gift_id"] = g.id;
        e["level"] = g.level;
        e["bonus"] = g.bonus;
        e["is_collected"] = g.collected;
        gifts.append(e);
    }
    return gifts;
}

testnet::Response DemoWorld::giftList(Player& p) {
    Json::Value v;
    v["gifts"] = giftsOf(p);
    // The level of the first uncollected gift in list order, whether or not the player has reached
    // it; 0 once all are collected.
    int aim = 0;
    for (const Gift& g : p.gifts) {
        if (!g.collected && aim == 0) aim = g.level;
    }
    v["aim_level"] = aim;
    return ok(v);
}

// Opens one gift a call, the first in list order that is uncollected and within the player's
// level. With gifts at levels 2, 5 and 9 and a player at 6, two calls open 2 and 5, and a third is
// refused.
testnet::Response DemoWorld::giftCollect(Player& p) {
    Gift* open = nullptr;
    for (Gift& g : p.gifts) {
        if (!g.collected && g.level <= p.level) {
            open = &g;
            break;
        }
    }
    if (!open) return error("no gift to open");
    // Marked through the pointer into the player's own list, and before giftsOf, so the answer
    // already shows the gift as collected.
    open->collected = true;
    p.credits += open->bonus;
    Json::Value v;
    v["gifts"] = giftsOf(p);
    v["credits"] = Json::Int64(p.credits);
    return ok(v);
}

}  // namespace demo
