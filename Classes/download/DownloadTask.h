#pragma once
// One download (and, for a zip archive, its unpacking) on a detached worker thread of its own.
// The worker reports into a hand-over block that it shares with the task; the main thread polls the
// block once per frame and tells the task's delegate. The block outlives whichever side finishes
// last, so a task released on the main thread while its worker still runs is never touched by it.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Ref.h"

class DownloadTask;

// The task's listener (the download manager); called on the main thread. All do nothing by default.
class DownloadTaskDelegate {
public:
    virtual void onDownloadProgress(DownloadTask*, double) {}
    virtual void onDownloadFailed(DownloadTask*) {}
    virtual void onDownloadSuccess(DownloadTask*) {}

protected:
    ~DownloadTaskDelegate() = default;
};

class DownloadTask : public eng::Ref {
public:
    // Progress reaches the main thread only when it rose by at least this many points.
    static constexpr double kProgressStep = 0.1;

    static DownloadTask* create(const std::string& url, const std::string& folder);

    void setDelegate(DownloadTaskDelegate* delegate) { m_delegate = delegate; }
    DownloadTaskDelegate* getDelegate() const { return m_delegate; }

    // What an archive may unpack to (its entries' declared sizes together); before threadStart().
    void setMaxUnpackedBytes(std::uint64_t bytes);
    // Starts the worker and the per-frame poll. Once.
    void threadStart();
    // Nothing further is reported; the worker ends at its next check. A partial file stays; an archive
    // being unpacked is removed with what was unpacked from it.
    void stop();

    const std::string& getUrl() const { return m_url; }
    const std::string& getFolder() const { return m_folder; }
    bool isStopped() const { return m_stopped; }
    // The last progress handed over to the main thread (percent).
    float getLastProgress() const { return m_lastProgress; }
    // Once the final result was delivered: the downloaded file to delete (the unpacked or broken
    // archive), empty when the file stays.
    const std::string& getFileToDelete() const { return m_fileToDelete; }

    // The poll.
    void update(float dt) override;

private:
    struct Handover;

    DownloadTask(const std::string& url, const std::string& folder);
    ~DownloadTask() override;

    DownloadTaskDelegate* m_delegate = nullptr;
    std::string m_url;
    std::string m_folder;
    float m_lastProgress = 0;
    bool m_stopped = false;
    bool m_started = false;
    bool m_polling = false;
    std::string m_fileToDelete;
    std::shared_ptr<Handover> m_handover;
};
