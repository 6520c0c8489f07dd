// A spin answer of about 110 KB (30 "data" and 10 "history" records on 6 reels of 7 rows, all seven
// grids, 20 lines each) decoded into the request and DataCenter, against jsoncpp's parse of the same
// text alone, the two taking turns. Goal: the decoding costs at most 1.25x the parse (x_parse, the
// ratio of the medians). The collection repeats between turns, as between two spins of one event, so
// the settings store writes no file; a second figure has the end time change on every decode.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Turns.h"
#include "base/ReleasePool.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

constexpr int kRounds = 400;

class BenchSlotsAPI final : public ClassicSlotsBasicAPI {
public:
    static BenchSlotsAPI* create() {
        auto* request = new BenchSlotsAPI();
        GameInfo info;
        info.gameId = 7;
        info.gameUrl = "https://games.example.test/africa";
        if (!request->init(nullptr, createSpinUrl(info, "africa", 25).c_str(), info, kMethodGet, 20))
            return nullptr;
        return request;
    }
};

Json::Value grid(int seed) {
    Json::Value g(Json::arrayValue);
    for (int reel = 0; reel < 6; ++reel) {
        Json::Value column(Json::arrayValue);
        for (int row = 0; row < 7; ++row) column.append((seed + reel * 7 + row * 3) % 13);
        g.append(column);
    }
    return g;
}

Json::Value record(int n) {
    Json::Value r;
    r["win"] = 250 * (n % 4);
    r["total_win"] = 1000 + n;
    r["is_win_scatter"] = n % 5 == 0;
    r["free_count"] = n % 3;
    r["win_free_count"] = n % 2 ? 0 : 5;
    r["collection_count"] = n % 4;
    const char* grids[] = {"matrix",         "wild_matrix",    "choose",           "special",
                           "scatter_matrix", "scatter_choose", "collection_matrix"};
    for (int i = 0; i < 7; ++i) r[grids[i]] = grid(n + i);
    for (int line = 0; line < 20; ++line) {
        Json::Value c;
        c["win"] = 50 * (line + 1);
        c["element"] = line % 9;
        c["lineIndex"] = line;
        for (int reel = 0; reel < 6; ++reel) {
            c["winLine"].append((line + reel) % 7);
            c["lineChoose"].append(reel < 3 + line % 4 ? 1 : 0);
        }
        r["combinations"].append(c);
    }
    return r;
}

std::string answer(int endTime) {
    Json::Value v;
    v["status"] = "ok";
    Json::Value& r = v["result"];
    r["account"]["credits"] = Json::Int64(123456789012LL);
    r["account"]["is_level_up"] = false;
    r["account"]["level_up_bonus"] = 0;
    r["account"]["level"] = 42;
    r["account"]["exp"] = Json::Int64(9876543);
    r["account"]["level_up_xp"] = Json::Int64(10000000);
    for (int bet : {100, 500, 1000, 5000, 10000}) r["bet_range"].append(bet);
    r["bet"] = 1000;
    r["win_free"] = false;
    r["win_more_free"] = false;
    r["win_type"]["SMALL_WIN"] = 10;
    r["win_type"]["HIGH_WIN"] = 40;
    r["win_type"]["BIG_WIN"] = 100;
    r["win_type"]["MEGA_WIN"] = 200;
    r["total_win_type"]["BIG_WIN"] = 100;
    Json::Value& c = r["collection"];
    c["count"] = 12;
    c["max"] = 30;
    c["begin_time"] = 400;
    c["end_time"] = endTime;
    c["current_time"] = 1000;
    c["ticket"] = 3;
    c["is_begin"] = true;
    c["is_finish"] = false;
    c["total_ticket"] = 5;
    for (int i = 0; i < 30; ++i) r["data"].append(record(i));
    for (int i = 0; i < 10; ++i) r["history"].append(record(100 + i));
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

// The two sides take turns, one run each (the first of the pair alternating), so the load of a shared
// machine falls on both alike. `texts` holds the answers the decode side goes through in turn.
void race(benchmark::State& state, const std::vector<std::string>& texts, const char* what) {
    bench::quietMainThread("/tmp/qh-bench-spin-settings.json");
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    BenchSlotsAPI* request = BenchSlotsAPI::create();
    const std::string& t = texts[0];
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto decode = [&](int i) {
        request->decodeText(texts[static_cast<size_t>(i) % texts.size()]);
        benchmark::DoNotOptimize(request->m_spinDatas.data());
    };
    auto parseOnly = [&](int) {
        Json::Value root;
        std::string errors;
        const bool ok = reader->parse(t.data(), t.data() + t.size(), &root, &errors);
        benchmark::DoNotOptimize(ok);
    };
    for (auto _ : state) {
        const bench::TurnMedians m = bench::takeTurns(kRounds, decode, parseOnly);
        state.counters["decode_median_us"] = m.first;
        state.counters["parse_median_us"] = m.second;
        state.counters["x_parse"] = m.ratio();
        state.counters["bytes"] = static_cast<double>(t.size());
        std::printf("spin decode (%s) median %.0f us, jsoncpp parse alone %.0f us taking turns: %.2fx\n",
                    what, m.first, m.second, m.ratio());
    }
    const size_t records = request->m_spinDatas.size() + request->m_historyDatas.size();
    if (!request->isDecoded || records != 40 || dc->defaultBetIndex != 2) {
        state.SkipWithError("the answer did not decode");
    }
    request->release();
    eng::ReleasePool::current().drain();
}

void BM_DecodeAgainstParse(benchmark::State& state) {
    race(state, {answer(4600)}, "same collection, goal <= 1.25x");
}

void BM_DecodeWithChangingEndTime(benchmark::State& state) {
    race(state, {answer(4600), answer(4601)}, "end time changing, settings written");
}

}  // namespace

BENCHMARK(BM_DecodeAgainstParse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWithChangingEndTime)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
