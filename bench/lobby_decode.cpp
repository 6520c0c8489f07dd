// A lobby configuration of 100 machines (about 100 KB) decoded into DataCenter, against jsoncpp's
// parse of the same text alone. Goal: the decoding costs at most 1.25x the parse.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "services/SettingsStore.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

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
        if (id > 20) {
            g["lua_version"] = 2;
            g["secure_lua_code_zip"] = "https://cdn.example.test/lua/" + name + "lua.zip";
        }
        g["zip_url"] = "http://cdn.example.test/zip/" + name + ".zip";
        g["secure_zip_url"] = "https://cdn.example.test/zip/" + name + ".zip";
        g["game_url"] = "http://games.example.test/" + name;
        g["secure_url"] = "https://games.example.test/" + name;
        g["jackpot"] = Json::Int64(1000000000LL * id);
        g["champion"]["playerId"] = 1000 + id;
        g["champion"]["gameId"] = id;
        g["champion"]["tournamentId"] = id * 10;
        g["champion"]["avatarId"] = "avatar" + std::to_string(id);
        g["champion"]["playerName"] = "Champion of machine " + std::to_string(id);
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
    b["indentation"] = " ";
    return Json::writeString(b, v);
}

const std::string& text() {
    static const std::string* t = new std::string(configuration());
    return *t;
}

void setUp() {
    static bool done = [] {
        eng::setLogSink([](const std::string&) {});
        eng::markMainThread();
        eng::SettingsStore::getInstance()->open("/tmp/qh-bench-lobby-settings.json");
        return true;
    }();
    (void)done;
}

void BM_LobbyDecode(benchmark::State& state) {
    setUp();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    RLM_API::GetClassicSlotsListAPI* request = RLM_API::GetClassicSlotsListAPI::create(nullptr);
    request->retain();
    for (auto _ : state) {
        request->decodeText(text());
        benchmark::DoNotOptimize(dc->gameMaps.data());
    }
    if (dc->gameMaps.size() != 100) state.SkipWithError("the configuration did not decode");
    request->release();
    eng::ReleasePool::current().drain();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text().size()));
    state.counters["machines"] = static_cast<double>(dc->gameMaps.size());
}

void BM_JsoncppParseOnly(benchmark::State& state) {
    const std::string& t = text();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (auto _ : state) {
        Json::Value root;
        std::string errors;
        const bool ok = reader->parse(t.data(), t.data() + t.size(), &root, &errors);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.size()));
    state.counters["bytes"] = static_cast<double>(t.size());
}

}  // namespace

// The machine the benchmarks run on is shared: the fastest of ten runs is the figure to compare.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_LobbyDecode)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ComputeStatistics("min", fastest);
BENCHMARK(BM_JsoncppParseOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", fastest);
BENCHMARK_MAIN();
