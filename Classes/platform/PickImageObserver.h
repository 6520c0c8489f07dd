#pragma once
// Waits for the picture the player picks for an avatar (PlatformAPI::openGallary); hears exactly one
// of the two results.
#include <string>

class PickImageObserver {
public:
    virtual ~PickImageObserver() = default;
    // The Java side's result code (anything but 1).
    virtual void onPickImageFail(int code) = 0;
    // The picked picture's file path.
    virtual void onPickImageSuccess(std::string path) = 0;
};
