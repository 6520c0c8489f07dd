#pragma once
// The host's command line.
#include <string>

struct HostOptions {
    // Run this many frames, then exit; -1: no limit.
    long frames = -1;
    // Run this long (real seconds), then exit; a negative value: no limit.
    double seconds = -1;
    // The resource folder: holds scripts/main.lua and res/framework_precompiled.zip.
    std::string resources;
    // The app's settings file (lobby address, keys), handed over as QH_CONFIG; empty: the environment's.
    std::string config;
    // The writable folder (the settings store lives there); empty: the engine's default.
    std::string writable;
    // The desktop Java classes and the core library the Java side loads.
    std::string classPath;
    std::string coreLibrary;
    // Write the last frame as a PNG at exit; empty: none.
    std::string screenshot;
    // Write every Nth frame as DIR/frame-NNNNNN.png; 0: none.
    long screenshotEvery = 0;
    std::string screenshotDir;
    // Show the frames in a desktop window (when a display exists) and take the mouse and keys.
    bool window = false;
    // Print the running scene's node tree when the host ends.
    bool printTree = false;
    // Print at exit what the frames cost in real time (FrameStats).
    bool frameStats = false;
    bool help = false;
};

// Fills `options` from the command line (defaults first); false with `error` set for a bad one.
bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
const char* hostUsage();
// A number of seconds, 0 or more and finite; false when `text` is not one.
bool parseSeconds(const char* text, double& out);
