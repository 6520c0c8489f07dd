/*
 * Runs downloads one after another and turns the task's callbacks into notifications. start()
 * makes a task with this manager as its delegate; when the task ends, finish() removes the
 * archive, tells the observers, lets go of the task and starts the next address. m_current decides
 * whether the manager is busy, and callbacks from any other task are ignored.
 */
#include "download/DownloadMgr.h"

#include <cstdint>
#include <cstdio>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Value.h"
#include "download/DownloadProgress.h"
#include "network/LogRedaction.h"
#include "platform/PlatformAPI.h"
#include "services/Notifier.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

void post(const char* name, const std::string& url, eng::Ref* progress = nullptr) {
    eng::Dictionary* info = eng::Dictionary::create();
    info->set("url", eng::String::create(url));
    if (progress) info->set("progress", progress);
    eng::Notifier::getInstance()->postNotification(name, info);
}

}  // namespace

std::string DownloadMgr::storageFolder() const {
    std::string folder = m_storageFolder.empty() ? PlatformAPI::getExtpath() : m_storageFolder;
    // An empty folder stays empty instead of becoming "/", so start() can tell that there is
    // nowhere to store the file.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void DownloadMgr::download(const std::string& url) {
    ENG_CHECK_MAIN_THREAD();
    if (m_current && m_current->getUrl() == url) return;
    // The queue can hold entries with nothing running while startNextIfIdle() reports a failed
    // start; an address requested then goes to the back instead of overtaking them.
    if (m_current || !m_queue.empty()) {
        m_queue.push_back(url);
        startNextIfIdle();
        return;
    }
    start(url);
}

void DownloadMgr::start(const std::string& url) {
    const std::string folder = storageFolder();
    if (folder.empty()) {
        eng::log("DownloadMgr: no storage folder; not downloaded: %s", LogRedaction::url(url).c_str());
        post("DOWNLOAD_FAILED", url);
        return;
    }
    DownloadTask* task = DownloadTask::create(url, folder);
    // Must come before threadStart(), because a started task ignores a new limit.
    task->setMaxUnpackedBytes(
        static_cast<std::uint64_t>(Singleton<AppConfig>::getInstance()->maxUnpackedBytes()));
    task->setDelegate(this);
    m_current = task;
    task->threadStart();
}

void DownloadMgr::startNextIfIdle() {
    // A loop, because start() may fail without setting m_current, and the next address then gets
    // its turn.
    while (!m_current && !m_queue.empty()) {
        const std::string next = m_queue.front();
        m_queue.pop_front();
        start(next);
    }
}

void DownloadMgr::dropCurrent() {
    // Moved out first, so the manager is already idle while the local reference keeps the task
    // alive through stop(). With its delegate cleared, a dropped task posts no notification.
    eng::RefPtr<DownloadTask> task = std::move(m_current);
    if (!task) return;
    task->setDelegate(nullptr);
    task->stop();
}

void DownloadMgr::stop(const std::string& url) {
    ENG_CHECK_MAIN_THREAD();
    if (m_current && m_current->getUrl() == url) {
        dropCurrent();
    } else {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (*it != url) continue;
            m_queue.erase(it);
            // An address can be queued more than once; only its first entry goes.
            break;
        }
    }
    startNextIfIdle();
}

void DownloadMgr::stopAll() {
    ENG_CHECK_MAIN_THREAD();
    dropCurrent();
    m_queue.clear();
}

void DownloadMgr::resetForTest() {
    stopAll();
    m_storageFolder.clear();
}

void DownloadMgr::onDownloadProgress(DownloadTask* task, double percent) {
    if (task != m_current.get()) return;
    post("DOWNLOAD_PROGRESS_CHANGED", task->getUrl(), DownloadProgress::create(static_cast<float>(percent)));
}

void DownloadMgr::onDownloadFailed(DownloadTask* task) {
    finish(task, false);
}

void DownloadMgr::onDownloadSuccess(DownloadTask* task) {
    finish(task, true);
}

void DownloadMgr::finish(DownloadTask* task, bool succeeded) {
    if (!task || task != m_current.get()) return;
    // Copied, because the address is still needed for the post after the file work.
    const std::string url = task->getUrl();
    eng::log(succeeded ? "onDownloadSuccess -> %s" : "onDownloadFailed -> %s",
             LogRedaction::url(url).c_str());
    const std::string file = task->getFileToDelete();
    Singleton<DataCenter>::getInstance()->filefullPath = file;
    if (!file.empty() && std::remove(file.c_str()) != 0) {
        eng::log("DownloadMgr: cannot remove %s", file.c_str());
    }
    // The task is still the current one while the observers hear of it: a download of this address
    // that they ask for is the one that just ended, and is not started again (the archive is gone);
    // other addresses queue behind it, and a stop of it lets go of it at once.
    post(succeeded ? "DOWNLOAD_FINISHED" : "DOWNLOAD_FAILED", url);
    // An observer may have stopped this task, and another may already be running in its place;
    // that one must not be released here.
    if (m_current.get() == task) {
        eng::RefPtr<DownloadTask> ended = std::move(m_current);
        task->setDelegate(nullptr);
    }
    startNextIfIdle();
}
