// A frame that sets ten settings, on a disk whose every write takes 100 ms between its sync and its
// rename (the settings store's test hook stands for a slow fsync), in one run:
// (a) today's way, the values flushed in the frame: the frame waits for the disk;
// (b) the values saved: the frame hands them to the writer and goes on;
// (c) the same as (a) and (b) on the machine's own disk.
// Goal: (b) and (c) under 0.1 ms a frame, median and 99th percentile. The settings file holds 100
// values besides the ten, as a player's does after some machines were downloaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/MainThread.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/SettingsStore.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Figures {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Figures figuresOf(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    Figures f;
    if (us.empty()) return f;
    f.median = us[us.size() / 2];
    f.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    f.max = us.back();
    return f;
}

class SettingsFrame {
public:
    SettingsFrame() : m_dir(std::filesystem::temp_directory_path() / "qh-bench-settings-write") {
        eng::setLogSink([](const std::string&) {});
        eng::markMainThread();
        std::filesystem::create_directories(m_dir);
        store().open((m_dir / "settings.json").string());
        for (int k = 0; k < 100; ++k) {
            store().setBoolForKey("slots_download_start_" + std::to_string(k), k % 2 == 0);
            store().setFloatForKey("slots_download_progress_" + std::to_string(k), 0.01f * k);
        }
        store().flush();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        eng::Director::getInstance()->mainLoop(kFrame);
    }
    ~SettingsFrame() {
        store().stopWriter();
        eng::SettingsStore::setFlushInterruptForTest(nullptr);
        eng::Director::getInstance()->reset();
        store().reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    SettingsFrame(const SettingsFrame&) = delete;
    SettingsFrame& operator=(const SettingsFrame&) = delete;

    static eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

    static void slowDisk(bool on) {
        if (!on) {
            eng::SettingsStore::setFlushInterruptForTest(nullptr);
            return;
        }
        eng::SettingsStore::setFlushInterruptForTest([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
        });
    }

    // `frames` frames, each setting ten values and then flushing or saving them; microseconds each.
    std::vector<double> run(int frames, bool flush) {
        using Clock = std::chrono::steady_clock;
        std::vector<double> us;
        for (int i = 0; i < frames; ++i) {
            const auto t0 = Clock::now();
            ++m_spins;
            store().setIntegerForKey("spin_count", m_spins);
            store().setIntegerForKey("rate_count", m_spins / 3);
            store().setIntegerForKey("game_7_end_time", 4600 + m_spins);
            store().setIntegerForKey("game_7_max", 30 + m_spins % 5);
            store().setIntegerForKey("current_page", m_spins % 5);
            store().setBoolForKey("is_sound", m_spins % 2 == 0);
            store().setBoolForKey("is_music", m_spins % 3 == 0);
            store().setFloatForKey("slots_download_progress_7", 0.001f * static_cast<float>(m_spins % 1000));
            store().setStringForKey("guestPlayerId", "g-" + std::to_string(m_spins));
            store().setStringForKey("http://ads.example.com/pic?id=4",
                                    "/data/ads/" + std::to_string(m_spins));
            if (flush) {
                store().flush();
            } else {
                store().save();
            }
            eng::Director::getInstance()->mainLoop(kFrame);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        return us;
    }

private:
    std::filesystem::path m_dir;
    int m_spins = 0;
};

void BM_SettingsFrameFlushedAgainstSaved(benchmark::State& state) {
    SettingsFrame frame;
    for (auto _ : state) {
        SettingsFrame::slowDisk(true);
        const Figures flushed = figuresOf(frame.run(10, true));
        const Figures saved = figuresOf(frame.run(600, false));
        frame.store().waitWritten();
        SettingsFrame::slowDisk(false);
        const Figures ownFlushed = figuresOf(frame.run(100, true));
        const Figures own = figuresOf(frame.run(600, false));
        frame.store().waitWritten();
        state.counters["flushed_slow_median_us"] = flushed.median;
        state.counters["saved_slow_median_us"] = saved.median;
        state.counters["saved_slow_p99_us"] = saved.p99;
        state.counters["flushed_own_disk_median_us"] = ownFlushed.median;
        state.counters["saved_own_disk_median_us"] = own.median;
        state.counters["saved_own_disk_p99_us"] = own.p99;
        std::printf(
            "(a) ten values flushed in the frame, slow disk: median %.0f us, max %.0f us\n"
            "(b) ten values saved, slow disk: median %.1f us, p99 %.1f us, max %.1f us (goal < 100 us)\n"
            "(c) own disk: flushed median %.0f us, p99 %.0f us; saved median %.1f us, p99 %.1f us, max %.1f "
            "us "
            "(goal < 100 us)\n",
            flushed.median, flushed.max, saved.median, saved.p99, saved.max, ownFlushed.median,
            ownFlushed.p99, own.median, own.p99, own.max);
    }
}

}  // namespace

BENCHMARK(BM_SettingsFrameFlushedAgainstSaved)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
