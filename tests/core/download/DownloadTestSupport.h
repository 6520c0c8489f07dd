#pragma once
// What the download tests share: zip archives built with minizip, a storage folder of the
// test's own, a loopback file server, the download notifications as they were posted, and waits that
// run frames while real I/O goes on.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CoreHarness.h"
#include "Files.h"
#include "Harness.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "base/MainThread.h"
#include "base/Value.h"
#include "download/CurlDown.h"
#include "download/DownloadMgr.h"
#include "download/DownloadProgress.h"
#include "network/HttpSettings.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace download_test {

namespace fs = std::filesystem;

struct ZipItem {
    std::string name;
    std::string data;
    bool deflate = true;
};

// An archive of the items, in order (a name ending in "/" is a folder entry).
inline std::string makeZip(const std::vector<ZipItem>& items) {
    testing_support::TempDir dir;
    const std::string path = dir.file("a.zip");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    if (!zip) return std::string();
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        const int method = item.deflate && !item.data.empty() ? Z_DEFLATED : 0;
        EXPECT_EQ(
            zipOpenNewFileInZip64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                  Z_DEFAULT_COMPRESSION, item.data.size() > 0xffffffffu ? 1 : 0),
            ZIP_OK);
        if (!item.data.empty()) {
            EXPECT_EQ(zipWriteInFileInZip(zip, item.data.data(), static_cast<unsigned>(item.data.size())),
                      ZIP_OK);
        }
        EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return testing_support::readFile(path);
}

// Little-endian fields of an archive, to read and to patch.
inline std::uint32_t zipField(const std::string& zip, size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(zip[at + i]);
    return value;
}
inline void setZipField(std::string& zip, size_t at, int bytes, std::uint32_t value) {
    for (int i = 0; i < bytes; ++i) zip[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

// Where each central-directory record of an archive made by makeZip starts (no zip64 there). In a
// record, the compressed size is at +20, the size unpacked at +24 and the local header's offset at +42.
inline std::vector<size_t> centralRecords(const std::string& zip) {
    std::vector<size_t> out;
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) return out;
    size_t at = zipField(zip, end + 16, 4);
    for (std::uint32_t i = 0, n = zipField(zip, end + 10, 2); i < n && at + 46 <= zip.size(); ++i) {
        out.push_back(at);
        at += 46 + zipField(zip, at + 28, 2) + zipField(zip, at + 30, 2) + zipField(zip, at + 32, 2);
    }
    return out;
}

// Bytes that do not repeat much, so compression leaves them long.
inline std::string noise(size_t size, unsigned seed) {
    std::string out(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xff);
    }
    return out;
}

// A small machine archive: a version file, a folder and a few files, stored and deflated; its
// entries declare 220004 bytes together.
inline std::vector<ZipItem> machineItems() {
    return {
        {"africa/", "", false},
        {"africa/3", "3", false},
        {"africa/ui/", "", false},
        {"africa/ui/reels.plist", std::string(40000, 'r') + "end", true},
        {"africa/ui/bg.png", noise(120000, 7), false},
        {"africa/sound/win.mp3", noise(60000, 8), true},  // no folder entry: made inside the storage folder
    };
}

using testing_support::readFile;
using testing_support::writeFile;

// Every file and folder under `folder`, relative, sorted.
inline std::vector<std::string> listTree(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string rel = fs::relative(it->path(), folder, ec).string();
        if (it->is_directory(ec)) rel += "/";
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The download notifications, in the order they were posted.
struct Posted {
    std::string name;
    std::string url;
    float progress = -1;
};

class Recorder : public eng::Ref {
public:
    Recorder() {
        for (const char* name : {"DOWNLOAD_PROGRESS_CHANGED", "DOWNLOAD_FINISHED", "DOWNLOAD_FAILED"}) {
            eng::Notifier::getInstance()->addObserver(
                this, std::string("record-") + name, [this, name](eng::Ref* object) { record(name, object); },
                name);
        }
    }
    ~Recorder() override { eng::Notifier::getInstance()->removeAllObservers(this); }

    std::vector<Posted> posts;
    std::function<void(const Posted&)> onPost;

    size_t count(const std::string& name, const std::string& url = std::string()) const {
        size_t n = 0;
        for (const Posted& p : posts) n += p.name == name && (url.empty() || p.url == url) ? 1 : 0;
        return n;
    }
    // The final notifications (finished or failed), in order, as "NAME url".
    std::vector<std::string> finals() const {
        std::vector<std::string> out;
        for (const Posted& p : posts) {
            if (p.name != "DOWNLOAD_PROGRESS_CHANGED") out.push_back(p.name + " " + p.url);
        }
        return out;
    }
    std::vector<float> progress(const std::string& url) const {
        std::vector<float> out;
        for (const Posted& p : posts) {
            if (p.name == "DOWNLOAD_PROGRESS_CHANGED" && p.url == url) out.push_back(p.progress);
        }
        return out;
    }

private:
    void record(const char* name, eng::Ref* object) {
        Posted p;
        p.name = name;
        auto* info = dynamic_cast<eng::Dictionary*>(object);
        if (info) {
            if (auto* url = dynamic_cast<eng::String*>(info->get("url"))) p.url = url->value();
            if (auto* progress = dynamic_cast<DownloadProgress*>(info->get("progress")))
                p.progress = progress->getValue();
        }
        posts.push_back(p);
        if (onPost) onPost(p);
    }
};

class DownloadFixture : public ::testing::Test {
protected:
    DownloadFixture() {
        HttpSettings::setCaBundlePath(testnet::caFile());
        CurlDown::RetryPolicy quick;
        quick.firstDelay = std::chrono::milliseconds(1);
        quick.maxDelay = std::chrono::milliseconds(8);
        CurlDown::setRetryPolicy(quick);
        fs::create_directories(storage());
        mgr()->setStorageFolder(storage());
    }
    ~DownloadFixture() override {
        mgr()->resetForTest();
        // A stopped transfer may still be ending its slice.
        EXPECT_TRUE(h.settle(10)) << "a download worker did not end";
        CurlDown::setRetryPolicy(CurlDown::RetryPolicy());
        HttpSettings::setCaBundlePath("");
    }

    static DownloadMgr* mgr() { return Singleton<DownloadMgr>::getInstance(); }
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    std::string storage() const { return m_root.path() + "/storage/"; }
    std::string outside() const { return m_root.path() + "/"; }

    // Runs frames (with real time passing) until `done` holds; false when the bound passed first.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool finished(const std::string& url) const {
        return recorder.count("DOWNLOAD_FINISHED", url) + recorder.count("DOWNLOAD_FAILED", url) > 0;
    }
    bool runUntilFinished(const std::string& url, double seconds = 10) {
        return runUntil([&] { return finished(url); }, seconds);
    }

    // The DataCenter is a shared object that lives for the whole process: made before the harness counts.
    testing_support::CoreHarness m_early;
    testing_support::TempDir m_root;
    testing_support::Harness h;
    testnet::LoopbackServer server;
    Recorder recorder;
};

}  // namespace download_test
