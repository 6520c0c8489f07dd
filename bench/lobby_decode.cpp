// A lobby configuration of 100 machines (about 100 KB) decoded into DataCenter, against jsoncpp's
// parse of the same text alone, the two taking turns. Goal: the decoding costs at most 1.25x the parse
// (the counter x_parse, the ratio of the medians).
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Turns.h"
#include "base/ReleasePool.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

// Pairs of runs in one pass of the benchmark loop. The benchmark is registered with one iteration,
// so these rounds are the only repetition behind the medians.
constexpr int kRounds = 400;

// Builds the answer as a jsoncpp tree and writes it out as text: 4 price lists of 6 offers, 4 ads
// and 100 machines. Values come only from the loop counters, so each run measures the same text.
std::string configuration() {
    Json::Value v;
    v["status"] = "ok";
    v["server_time"] = 1767225600;
    v["happy_begin_time"] = 1767222000;
    v["happy_end_time"] = 1767229200;
    v["show_free"] = true;
    for (const char* list : {"first_list", "coins_list", "gems_list", "happy_time_list"}) {
        for (int i = 0; i < 6; ++i) {
            Json::Value o;
            o["id"] = std::string("com.tamberline.quillhaven.") + list + "." + std::to_string(i);
            o["coin"] = 100000 * (i + 1);
            o["gem"] = i;
            o["ticket"] = i;
            o["bonus"] = 10 * i;
            o["cost"] = "$" + std::to_string(i) + ".99";
            o["price"] = i + 0.99;
            // Just the third offer of each list (i == 2) is the default one.
            o["isdefault"] = i == 2 ? 1 : 0;
            v["pays"][list].append(o);
        }
    }
    for (int i = 0; i < 4; ++i) {
        Json::Value ad;
        ad["img"] = "ad_" + std::to_string(i) + ".png";
        ad["image_url"] = "https://ads.example.test/ad_" + std::to_string(i) + ".png";
        ad["id"] = "com.tamberline.quillhaven.coins.00000" + std::to_string(i);
        v["secure_ads"].append(ad);
    }
    // Ids run from 1 to 100 without repeats, which the final count of 100 machines relies on. The
    // flags follow divisibility: id 21 gets tour 1 and is_new true, but is neither a feature nor a
    // high roller.
    for (int id = 1; id <= 100; ++id) {
        const std::string name = "machine" + std::to_string(id);
        Json::Value g;
        g["id"] = id;
        g["name"] = name;
        g["display_name"] = "Machine Number " + std::to_string(id);
        g["level_restriction"] = id;
        g["player_owned"] = 0;
        g["tour"] = id % 3 == 0 ? 1 : 0;
        g["satellite"] = 0;
        g["is_new"] = id % 7 == 0;
        g["is_feature"] = id % 5 == 0;
        g["is_high_roller"] = id % 11 == 0;
        g["zip_version"] = 3;
        g["available_version"] = 600;
        g["maintenance"] = false;
        g["icon_name"] = name;
        g["is_lua"] = id > 20;
        // Ids 21 to 100 carry the two extra Lua fields, so 80 machines have a longer entry than
        // the first 20.
        if (id > 20) {
            g["lua_version"] = 2;
            g["secure_lua_code_zip"] = "https://cdn.example.test/lua/" + name + "lua.zip";
        }
        g["zip_url"] = "http://cdn.example.test/zip/" + name + ".zip";
        g["secure_zip_url"] = "https://cdn.example.test/zip/" + name + ".zip";
        g["game_url"] = "http://games.example.test/" + name;
        g["secure_url"] = "https://games.example.test/" + name;
        // The LL suffix keeps the product in 64 bits: from id 3 on, 3000000000 no longer fits a
        // 32-bit int.
        g["jackpot"] = Json::Int64(1000000000LL * id);
        g["champion"]["playerId"] = 1000 + id;
        g["champion"]["gameId"] = id;
        g["champion"]["tournamentId"] = id * 10;
        g["champion"]["avatarId"] = "avatar" + std::to_string(id);
        g["champion"]["playerName"] = "Champion of machine " + std::to_string(id);
        // A reference into g, so the fields below land in the machine itself. They must be set
        // before g is appended, because append stores a copy.
        Json::Value& t = g["tournament"];
        t["gameId"] = id;
        t["tournamentId"] = id * 10 + 1;
        t["jackpot"] = Json::Int64(5000000000LL + id);
        t["rewarded"] = false;
        t["endTime"] = 1767229200;
        t["ended"] = false;
        t["startTime"] = 1767222000;
        t["serverTime"] = 1767225600;
        v["games"].append(g);
    }
    Json::StreamWriterBuilder b;
    // One space per nesting level, so line breaks and indentation are part of the bytes both sides
    // read.
    b["indentation"] = " ";
    return Json::writeString(b, v);
}

// Built on the first call and kept for the life of the process, so later calls cost no building
// and the reference stays valid.
const std::string& text() {
    static const std::string* t = new std::string(configuration());
    return *t;
}

// The two sides take turns, one run each (the first of the pair alternating), so the load of a shared
// machine falls on both alike; the figure is the ratio of the medians.
void BM_DecodeAgainstParse(benchmark::State& state) {
    bench::quietMainThread("/tmp/qh-bench-lobby-settings.json");
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    RLM_API::GetClassicSlotsListAPI* request = RLM_API::GetClassicSlotsListAPI::create(nullptr);
    // Holds the one request that all rounds reuse; the release() after the loop pairs with it.
    request->retain();
    const std::string& t = text();
    Json::CharReaderBuilder builder;
    // Made once, outside the timed runs, so the parse side pays for parsing alone.
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto parseOnly = [&] {
        // Local to each run, so building and destroying the tree both count in the parse time.
        Json::Value root;
        std::string errors;
        const bool ok = reader->parse(t.data(), t.data() + t.size(), &root, &errors);
        benchmark::DoNotOptimize(ok);
    };
    // Every round decodes into the same DataCenter, over what the round before left there.
    auto decode = [&] {
        request->decodeText(t);
        benchmark::DoNotOptimize(dc->gameMaps.data());
    };
    for (auto _ : state) {
        // The order of the lambdas fixes the meaning of the result: first is the decode, second
        // the parse. A decode of 500 us beside a parse of 400 us would be 1.25x, just within the
        // goal.
        const bench::TurnMedians m = bench::takeTurns(
            kRounds, [&](int) { decode(); }, [&](int) { parseOnly(); });
        state.counters["parse_median_us"] = m.second;
        state.counters["decode_median_us"] = m.first;
        state.counters["x_parse"] = m.ratio();
        state.counters["bytes"] = static_cast<double>(t.size());
        std::printf(
            "lobby decode median %.0f us, jsoncpp parse alone %.0f us taking turns: %.2fx (goal <= 1.25x)\n",
            m.first, m.second, m.ratio());
    }
    // Checked after the timing, so it adds nothing to the figures. It also catches entries piling
    // up over the rounds, and the cleanup below still runs when it reports an error.
    if (dc->gameMaps.size() != 100) state.SkipWithError("the configuration did not decode");
    state.counters["machines"] = static_cast<double>(dc->gameMaps.size());
    request->release();
    eng::ReleasePool::current().drain();
}

}  // namespace

BENCHMARK(BM_DecodeAgainstParse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
