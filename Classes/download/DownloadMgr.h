#pragma once
// The single download manager: one download at a time, the others queued first in first out, into
// the external storage folder. Posts "DOWNLOAD_PROGRESS_CHANGED" (with "url" and "progress"),
// "DOWNLOAD_FINISHED" and "DOWNLOAD_FAILED" (with "url") on the main thread, and removes the archive
// a download leaves once it is unpacked (or found broken). Main thread only; reached through
// Singleton<DownloadMgr> and never destroyed.
#include <deque>
#include <string>

#include "download/DownloadTask.h"

template <class T>
class Singleton;

class DownloadMgr : public DownloadTaskDelegate {
public:
    // Starts the download, or queues it behind the running one; the address already running is
    // not started twice, also from an observer of its own end.
    void download(const std::string& url);
    // Stops and drops the running download of this address, or takes its first queued entry out;
    // then starts the next queued address when nothing runs.
    void stop(const std::string& url);
    // Stops the running download and empties the queue.
    void stopAll();

    // The folder downloads go to: the one set here, else the Java side's external storage folder.
    void setStorageFolder(const std::string& folder) { m_storageFolder = folder; }
    std::string storageFolder() const;

    DownloadTask* currentTask() const { return m_current.get(); }
    const std::deque<std::string>& queue() const { return m_queue; }

    void onDownloadProgress(DownloadTask* task, double percent) override;
    void onDownloadFailed(DownloadTask* task) override;
    void onDownloadSuccess(DownloadTask* task) override;

    // Tests: stops everything and forgets the folder set.
    void resetForTest();

private:
    friend class Singleton<DownloadMgr>;
    DownloadMgr() = default;
    ~DownloadMgr() = delete;

    void start(const std::string& url);
    void startNextIfIdle();
    void finish(DownloadTask* task, bool succeeded);
    void dropCurrent();

    eng::RefPtr<DownloadTask> m_current;
    std::deque<std::string> m_queue;
    std::string m_storageFolder;
};
