// A 64 MB art-like archive (600 files, stored and deflated entries) downloaded and unpacked through
// DownloadMgr from a loopback server, against `curl -s -o` plus `unzip -q -o` of the same archive.
// Goal: ours no slower than the pair.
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
constexpr size_t kTotal = 64u << 20;

// Picture-like data (does not compress) or atlas-like text (compresses about 3:1).
std::string content(int index, size_t size) {
    std::string out(size, '\0');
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
            out[i] =
                (x >> 28) == 0 ? static_cast<char>('a' + (x >> 8) % 26) : kWords[i % (sizeof kWords - 1)];
        }
    }
    return out;
}

struct World {
    fs::path root;
    std::string archive;
    std::unique_ptr<testnet::LoopbackServer> server;

    World() {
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
            info.tmz_date.tm_mday = 1;
            const std::string data = content(i, each);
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

struct Finished : eng::Ref {
    bool done = false;
    bool ok = false;
    void onFinished(eng::Ref*) { done = ok = true; }
    void onFailed(eng::Ref*) { done = true; }
};

void BM_DownloadMgrArchive(benchmark::State& state) {
    World& w = world();
    const std::string storage = (w.root / "ours").string() + "/";
    DownloadMgr* mgr = Singleton<DownloadMgr>::getInstance();
    mgr->setStorageFolder(storage);
    Finished finished;
    eng::Notifier::getInstance()->addObserver(&finished, &Finished::onFinished, "DOWNLOAD_FINISHED");
    eng::Notifier::getInstance()->addObserver(&finished, &Finished::onFailed, "DOWNLOAD_FAILED");
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(storage, ec);
        fs::create_directories(storage);
        finished.done = finished.ok = false;
        state.ResumeTiming();
        mgr->download(w.url());
        // The game's frame loop, without waiting a whole frame between polls.
        while (!finished.done) {
            eng::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!finished.ok) state.SkipWithError("the download failed");
    }
    eng::Notifier::getInstance()->removeAllObservers(&finished);
    eng::ReleasePool::current().drain();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(w.archive.size()));
}

void BM_CurlAndUnzip(benchmark::State& state) {
    World& w = world();
    const std::string storage = (w.root / "pair").string();
    const std::string command = "curl -s -o '" + storage + "/machine.zip' '" + w.url() +
                                "' && unzip -q -o '" + storage + "/machine.zip' -d '" + storage + "'";
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(storage, ec);
        fs::create_directories(storage);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl or unzip failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(w.archive.size()));
}

}  // namespace

// The machine the benchmarks run on is shared: the fastest of the runs is the figure to compare.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_DownloadMgrArchive)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_CurlAndUnzip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Singleton<DownloadMgr>::getInstance()->stopAll();
    delete g_world;
    return 0;
}
