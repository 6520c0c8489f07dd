/*
 * Wraps a percentage in an autoreleased object; whoever keeps it must retain it.
 */
#include "download/DownloadProgress.h"

DownloadProgress* DownloadProgress::create(float percent) {
    auto* progress = new DownloadProgress(percent);
    progress->autorelease();
    return progress;
}
