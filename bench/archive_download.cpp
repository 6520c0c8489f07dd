// A 64 MB art-like archive (600 files, stored and deflated entries) downloaded and unpacked through
// DownloadMgr from a loopback server, against `curl -s -o` plus `unzip -q -o` of the same archive, the
// two taking turns. Goal: ours no slower than the pair (the counter x_pair, the ratio of the medians).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"
#include "download/DownloadMgr.h"
#include "scene/Director.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/Singleton.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 600;
// Split evenly by integer division: 67108864 / 600 gives 111848 bytes per file, so the entries add
// up to 67108800, 64 bytes short of this figure.
constexpr size_t kTotal = 64u << 20;

// Picture-like data (does not compress) or atlas-like text (compresses about 3:1).
std::string content(int index, size_t size) {
    std::string out(size, '\0');
    // The seed depends on the index alone, so each run builds the same bytes while files differ
    // from one another. The multiplier is odd, so no index used here gives zero, a state the
    // xorshift below could never leave.
    unsigned x = 2654435761u * static_cast<unsigned>(index + 1);
    if (index % 2 == 0) {
        for (char& c : out) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
    } else {
        static const char kWords[] = "<key>frame</key><string>{{12,34},{56,78}}</string>";
        for (size_t i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            // When the top four bits are zero, about one byte in sixteen, a random letter breaks
            // the repeated phrase; otherwise deflate would shrink the text far too well. The "- 1"
            // keeps the phrase's terminating NUL out of the output.
            out[i] =
                (x >> 28) == 0 ? static_cast<char>('a' + (x >> 8) % 26) : kWords[i % (sizeof kWords - 1)];
        }
    }
    return out;
}

// Owns the temporary folder, the archive bytes and the server that offers them. The constructor
// builds the zip on disk, reads it back into memory, deletes it and then points the engine's
// writable path and settings into the same folder, so one removal clears everything.
struct World {
    fs::path root;
    std::string archive;
    std::unique_ptr<testnet::LoopbackServer> server;

    World() {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/qh-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        const std::string path = (root / "source.zip").string();
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        const size_t each = kTotal / kFiles;
        for (int i = 0; i < kFiles; ++i) {
            const std::string folder = "machine/" + std::string(i % 2 == 0 ? "pictures/" : "atlases/");
            const std::string name = folder + "item" + std::to_string(i) + (i % 2 == 0 ? ".png" : ".plist");
            zip_fileinfo info{};
            info.tmz_date.tm_year = 2026;
            // Days count from 1 but months from 0, so the zeroed struct needs a day set while its
            // month already means January.
            info.tmz_date.tm_mday = 1;
            const std::string data = content(i, each);
            // Method 0 stores the even entries, whose bytes would not shrink anyway; the odd ones
            // are deflated. This parity must match the one in content().
            zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  i % 2 == 0 ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
            zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        archive = bytes.str();
        fs::remove(path);
        server = std::make_unique<testnet::LoopbackServer>();
        server->serveBytes("/zip/machine.zip", archive);

        eng::markMainThread();
        eng::FileUtils::getInstance()->setWritablePath(root.string() + "/");
        eng::SettingsStore::getInstance()->open((root / "settings.json").string());
    }
    ~World() {
        server.reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root, ec);
    }
    std::string url() const { return server->url("/zip/machine.zip"); }
};

// Made on first use, removed with its folder when the run ends.
World* g_world = nullptr;

World& world() {
    if (!g_world) g_world = new World();
    return *g_world;
}

// Both callbacks set done, but a failure leaves ok untouched, so ours() must clear the two flags
// before each download. They are plain bools without a lock, which relies on the callbacks running
// on the thread that polls.
struct Finished : eng::Ref {
    bool done = false;
    bool ok = false;
    void onFinished(eng::Ref*) { done = ok = true; }
    void onFailed(eng::Ref*) { done = true; }
};

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 7;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so sorting leaves the caller's list alone. Seven values give index 3, the true
// middle; an even count would give the upper of the two middle values, and an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Files left by an earlier run could otherwise satisfy the existence check in ours(). A missing
// folder is no error, but failing to create it throws.
void emptyFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
}

// One download and unpack through DownloadMgr, the game's frame loop polling without waiting a whole
// frame between polls; false when it failed.
bool ours(World& w, const std::string& storage, Finished& finished) {
    finished.done = finished.ok = false;
    Singleton<DownloadMgr>::getInstance()->download(w.url());
    while (!finished.done) {
        eng::Director::getInstance()->mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return finished.ok && fs::exists(storage + "machine/pictures/item0.png");
}

// The two sides take turns, one run each (the first of the pair alternating), so the load of a shared
// machine falls on both alike; the figure is the ratio of the medians.
void BM_DownloadMgrAgainstCurlAndUnzip(benchmark::State& state) {
    World& w = world();
    // The trailing slash matters because ours() appends the entry's path directly; the pair's
    // folder has none, as the command adds its own.
    const std::string storage = (w.root / "ours").string() + "/";
    const std::string pair = (w.root / "pair").string();
    // With && the shell returns 0 only when both programs do, so a failure of either counts as a
    // failed run. The measured time includes starting the shell and both processes.
    const std::string command = "curl -s -o '" + pair + "/machine.zip' '" + w.url() + "' && unzip -q -o '" +
                                pair + "/machine.zip' -d '" + pair + "'";
    Singleton<DownloadMgr>::getInstance()->setStorageFolder(storage);
    Finished finished;
    eng::Notifier::getInstance()->addObserver(&finished, &Finished::onFinished, "DOWNLOAD_FINISHED");
    eng::Notifier::getInstance()->addObserver(&finished, &Finished::onFailed, "DOWNLOAD_FAILED");
    for (auto _ : state) {
        std::vector<double> oursMs;
        std::vector<double> pairMs;
        int failed = 0;
        for (int i = 0; i < kRounds; ++i) {
            for (int side = 0; side < 2; ++side) {
                // Round 0 runs ours and then the pair, round 1 the pair and then ours, and so on.
                const bool oursTurn = (side == 0) == (i % 2 == 0);
                // Emptying happens before the clock starts, so its cost falls on neither side.
                emptyFolder(oursTurn ? storage : pair);
                const auto t0 = Clock::now();
                const bool ok = oursTurn ? ours(w, storage, finished) : std::system(command.c_str()) == 0;
                (oursTurn ? oursMs : pairMs).push_back(millis(Clock::now() - t0));
                if (!ok) ++failed;
            }
        }
        const double oursMedian = median(oursMs);
        const double pairMedian = median(pairMs);
        state.counters["ours_median_ms"] = oursMedian;
        state.counters["pair_median_ms"] = pairMedian;
        state.counters["x_pair"] = pairMedian > 0 ? oursMedian / pairMedian : 0;
        state.counters["failed"] = failed;
        state.counters["archive_mb"] = static_cast<double>(w.archive.size()) / (1 << 20);
        std::printf(
            "DownloadMgr median %.0f ms, curl + unzip %.0f ms taking turns: %.2fx (goal <= 1.0x), %d "
            "failed\n",
            oursMedian, pairMedian, pairMedian > 0 ? oursMedian / pairMedian : 0.0, failed);
        if (failed > 0) state.SkipWithError("a download or an unpack failed");
    }
    // The observer lives on this function's stack, so it must be unregistered before returning.
    eng::Notifier::getInstance()->removeAllObservers(&finished);
    eng::ReleasePool::current().drain();
}

}  // namespace

// One iteration already holds all fourteen runs. Wall time is used because much of the work
// happens in child processes, which this thread's CPU time would miss.
BENCHMARK(BM_DownloadMgrAgainstCurlAndUnzip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Downloads stop before the server and folder they use are destroyed. If a filter selected no
    // benchmark, g_world is still null and the delete does nothing.
    Singleton<DownloadMgr>::getInstance()->stopAll();
    delete g_world;
    return 0;
}
