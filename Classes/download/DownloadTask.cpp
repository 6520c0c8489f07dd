#include "download/DownloadTask.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "base/InFlight.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "download/CurlDown.h"
#include "download/ZipUnpacker.h"
#include "network/LogRedaction.h"
#include "scene/Director.h"

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::string end(suffix);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// What the worker and the main thread share, under one lock. The worker's transfer reports here
// (it is the transfer's delegate), so nothing of the task object itself is reached from the worker.
struct DownloadTask::Handover final : CurlDownDelegate, ZipUnpacker::Stop {
    explicit Handover(std::string folderIn) : folder(std::move(folderIn)) {}

    void onError(CurlDown::ErrorCode code) override {
        eng::log("DownloadTask: download failed with code %d", static_cast<int>(code));
        finish(false, std::string());
    }

    void onProgress(double percent, void*, std::string) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped || percent - lastProgress < kProgressStep) return;
        lastProgress = percent;
        pendingProgress = percent;
        hasProgress = true;
    }

    void onSuccess(std::string path) override {
        if (isStopped()) return;
        if (!endsWith(path, "zip")) {
            finish(true, std::string());
            return;
        }
        ZipUnpacker::Options options;
        options.maxUnpackedBytes = maxUnpackedBytes;
        options.stop = this;
        const ZipUnpacker::Result result = ZipUnpacker::unpack(path, folder, options);
        // The archive goes once it is unpacked, and also when it cannot be: a broken one is fetched anew.
        // A task stopped while it unpacked posts nothing, so its archive goes here: the manager has let
        // go of it, and the lobby stops a download when it deletes the machine.
        if (result == ZipUnpacker::Result::Stopped ||
            !finish(result == ZipUnpacker::Result::Unpacked, path)) {
            if (std::remove(path.c_str()) != 0) eng::log("DownloadTask: cannot remove %s", path.c_str());
        }
    }

    // False when the task was stopped (or had finished) before: nothing is delivered then.
    bool finish(bool ok, std::string file) {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped || finished) return false;
        finished = true;
        succeeded = ok;
        fileToDelete = std::move(file);
        return true;
    }

    bool isStopped() override {
        std::lock_guard<std::mutex> lock(mutex);
        return stopped;
    }

    // Under the lock that stop() takes: once stop() returned, the worker makes nothing new.
    bool unlessStopped(const std::function<void()>& make) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped) return false;
        make();
        return true;
    }

    const std::string folder;
    // Set before the worker starts.
    std::uint64_t maxUnpackedBytes = ZipUnpacker::kDefaultMaxUnpackedBytes;

    std::mutex mutex;
    bool stopped = false;
    CurlDown* transfer = nullptr;  // the worker's, while it runs
    double lastProgress = 0;
    double pendingProgress = 0;
    bool hasProgress = false;
    bool finished = false;
    bool delivered = false;
    bool succeeded = false;
    std::string fileToDelete;
};

DownloadTask* DownloadTask::create(const std::string& url, const std::string& folder) {
    auto* task = new DownloadTask(url, folder);
    task->autorelease();
    return task;
}

DownloadTask::DownloadTask(const std::string& url, const std::string& folder)
    : m_url(url), m_folder(folder), m_handover(std::make_shared<Handover>(folder)) {}

DownloadTask::~DownloadTask() {
    // A task that goes away while its worker runs says so to the worker.
    std::lock_guard<std::mutex> lock(m_handover->mutex);
    m_handover->stopped = true;
    if (m_handover->transfer) m_handover->transfer->setStopDown();
}

void DownloadTask::setMaxUnpackedBytes(std::uint64_t bytes) {
    if (!m_started) m_handover->maxUnpackedBytes = bytes;
}

void DownloadTask::threadStart() {
    if (m_started) return;
    m_started = true;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(this, 0, false);
    m_polling = true;
    eng::InFlightToken token;
    try {
        std::thread([shared = m_handover, url = m_url, folder = m_folder, token = std::move(token)] {
            auto down = std::make_unique<CurlDown>(url, folder);
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                if (shared->stopped) down->setStopDown();
                down->setDelegate(shared.get());
                shared->transfer = down.get();
            }
            down->downloadControler();
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->transfer = nullptr;
            }
            down.reset();
            // A transfer that ended without a word (it was stopped) leaves nothing to deliver; the
            // in-flight token goes when this function ends, after the last write to the block.
        }).detach();
    } catch (const std::exception& e) {
        eng::log("DownloadTask: cannot start a worker thread: %s", e.what());
        m_handover->finish(false, std::string());
    }
}

void DownloadTask::stop() {
    m_stopped = true;
    {
        std::lock_guard<std::mutex> lock(m_handover->mutex);
        m_handover->stopped = true;
        if (m_handover->transfer) {
            m_handover->transfer->setDelegate(nullptr);
            m_handover->transfer->setStopDown();
        }
        m_handover->transfer = nullptr;
    }
    if (m_polling) {
        m_polling = false;
        eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    }
}

void DownloadTask::update(float) {
    double progress = 0;
    bool hasProgress = false;
    bool final = false;
    bool succeeded = false;
    std::string file;
    {
        std::lock_guard<std::mutex> lock(m_handover->mutex);
        if (m_handover->stopped) return;
        if (m_handover->hasProgress) {
            progress = m_handover->pendingProgress;
            hasProgress = true;
            m_handover->hasProgress = false;
        }
        if (m_handover->finished && !m_handover->delivered) {
            m_handover->delivered = true;
            final = true;
            succeeded = m_handover->succeeded;
            file = m_handover->fileToDelete;
        }
    }
    eng::RefPtr<DownloadTask> keep(this);  // a delegate may drop every other reference
    if (hasProgress) {
        m_lastProgress = static_cast<float>(progress);
        if (m_delegate) m_delegate->onDownloadProgress(this, progress);
    }
    if (!final || m_stopped) return;
    if (m_polling) {
        m_polling = false;
        eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    }
    m_fileToDelete = file;
    if (!m_delegate) return;
    if (succeeded) {
        m_delegate->onDownloadSuccess(this);
    } else {
        m_delegate->onDownloadFailed(this);
    }
}
