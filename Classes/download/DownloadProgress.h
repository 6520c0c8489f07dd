#pragma once
// A download's progress (percent, 0 to 100) as an engine object, for the "progress" entry of the
// "DOWNLOAD_PROGRESS_CHANGED" notification's dictionary.
#include "base/Ref.h"

class DownloadProgress : public eng::Ref {
public:
    static DownloadProgress* create(float percent);
    float getValue() const { return m_value; }

private:
    explicit DownloadProgress(float percent) : m_value(percent) {}
    float m_value;
};
