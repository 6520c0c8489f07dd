#pragma once
// The application object: where the core meets the engine's start and the app's moves between the
// foreground and the background. The platform calls the static entries on the engine's main thread:
// surfaceCreated when the renderer has its drawing surface (the first time in the process it makes
// the application object and launches it), and the background and foreground entries of that object.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AppDelegate {
public:
    static constexpr double kFrameInterval = 1.0 / 60;
    static constexpr const char* kFrameworkArchive = "res/framework_precompiled.zip";
    static constexpr const char* kStartupScript = "scripts/main.lua";
    // The Lua global that receives the start-up script's full path.
    static constexpr const char* kStartupFileGlobal = "__LUA_STARTUP_FILE__";
    // Posted when the GL context was created again while the process lived.
    static constexpr const char* kContextRestoredEvent = "event_come_to_foreground";
    static constexpr const char* kBackgroundEvent = "APP_ENTER_BACKGROUND_EVENT";
    static constexpr const char* kForegroundEvent = "APP_ENTER_FOREGROUND_EVENT";
    // A return to a re-login scene after more than this long away logs in again.
    static constexpr std::int64_t kReloginAfterMs = 60000;
    static constexpr float kReloginDelaySeconds = 1.0f;

    // --- entries of the platform
    // The renderer made its drawing surface, `width` x `height` pixels. The first time (no GL view
    // yet): the surface becomes the GL view, the application object is made and launched. Later the
    // GL context was lost and made again: what lived in it is restored and kContextRestoredEvent is
    // posted; neither the launch nor the foreground rule runs.
    static void surfaceCreated(int width, int height);
    // The application object, once the first surface made it; null before.
    static AppDelegate* getInstance();
    // The process shuts the engine down: requests still in flight (of the request layer and of the
    // upload client) are cancelled and handed back, waiting at most kExitWaitMs for each kind; the
    // application object goes (ending the audio player) and the GL view with it, so a later
    // surface starts afresh.
    static void shutdown();
    static constexpr long kExitWaitMs = 3000;

    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch: configures the engine, opens the core's Lua module, loads the script framework and
    // runs the start-up script. Nothing in it checks a result (missing files leave the engine's
    // error lines in the log); always true.
    bool applicationDidFinishLaunching();
    // The app lost the foreground: the engine stops and pauses, sound pauses, kBackgroundEvent is
    // posted. On a re-login scene (tag Util::kReloginSceneTag) the moment is recorded unless a
    // purchase is with the Java side or the player was sent to another app; the keep-alive flag
    // is cleared either way.
    void applicationDidEnterBackground();
    // The app is back: the engine and sound resume, kForegroundEvent is posted. On a re-login
    // scene, after more than kReloginAfterMs away with no purchase in progress, the login scene
    // replaces the running scene kReloginDelaySeconds later (a Facebook login change in progress
    // takes that return for itself); every other return there ends the purchase-in-progress flag.
    // While one re-login waits out its delay, a further return queues no second one.
    void applicationWillEnterForeground();

    // The texture-key setting as the four 32-bit words the texture loader takes: 32 hexadecimal
    // digits, the words in order, each most significant digit first. False for anything else.
    static bool parseTextureKey(const std::string& text, std::array<std::uint32_t, 4>& words);
    // The folders a start-up script at `path` ("/" separated) adds to the Lua search path: its own
    // and that folder's parent, as far as the path names them.
    static std::vector<std::string> scriptSearchFolders(const std::string& path);

private:
    void handOverTextureKey(const std::string& setting);
    void runStartupScript();
};
