#pragma once
// Small services every screen uses. Everything is static and main-thread only;
// the one object exists only for the scripts, which ask for it through
// Singleton<Util>.
#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace eng {
class Scene;
}

template <class T>
class Singleton;

class Util : public eng::Ref {
public:
    // Scenes under this tag (login, machine list, lobby) are sent back to the
    // login after a long stay in the background.
    static constexpr int kReloginSceneTag = 8888;
    // A scene retagged with this is left where it is on return.
    static constexpr int kNoReloginSceneTag = 6666;

    // --- scene switches: the first scene runs at once; later ones replace the
    // running scene through the game's fixed transitions.
    // Cross-fade, 0.6 s.
    static void replaceScene(eng::Scene* scene);
    // Slides in from the right, 0.2 s.
    static void replaceSceneLobby2GameList(eng::Scene* scene);
    // Slides in from the left, 0.2 s (back to the machine list).
    static void replaceSceneGameList2Lobby(eng::Scene* scene);
    // Slides in from the top, 0.2 s.
    static void replaceSceneLobby2Fun(eng::Scene* scene);
    // Slides in from the bottom, 0.2 s.
    static void replaceSceneFun2Lobby(eng::Scene* scene);

    // Takes a scene tagged for the re-login out of it; other tags stay.
    static void backTheSceneNoExit(eng::Scene* scene);
    // The same for the running scene; nothing without one.
    static void backSceneNoExit();
    // Ends the director, which ends the app.
    static void gameExit();

    // --- number texts
    // Decimal digits, "-" in front of a negative number.
    static std::string int2Str(std::int64_t value);
    // Digits grouped in threes with "," (1234567: "1,234,567"); "0" for zero.
    static std::string formatNumber(std::int64_t value);
    static std::string formatCoins(std::int64_t value);
    static std::string formatCoins2(std::int64_t value);
    static std::string smartFormatCoins(std::int64_t value);
    // With a unit above the thresholds ("12.3K", "10.0M", "2.0B"); the plain number below 10000 and
    // empty text for 0. The value is compared as a 32-bit float, against 1410065408 for "B".
    static std::string formatScore(std::int64_t value);
    static std::string float2Str(double value);

    // --- time texts from seconds; 0 or less gives the zero forms
    // "mm:ss", minutes within the hour.
    static std::string formatTimeoutWithoutHour(std::int64_t seconds);
    // "hh:mm:ss", hours not wrapped at 24.
    static std::string formatTimeout(std::int64_t seconds);
    // "d D,hh:mm:ss" from one day on, else "hh:mm:ss".
    static std::string formatTimeWithDay(std::int64_t seconds);

    // --- clock and random numbers
    // Wall-clock milliseconds since 1970 (the engine's wall clock, which tests drive).
    static std::int64_t getCurrentTime();
    static std::int64_t timeNow();
    // Seeds the 48-bit generator with the current second.
    static void randSeed();
    // The game's one random sequence (reel fills, sound variants, offers), seeded from the system at
    // start-up and by the harness in tests; apart from randSeed.
    static unsigned int randNum();

    // --- player and avatar
    static std::string getUserId();
    // The avatar folder, the id and ".avatar"; empty for an id that is not one plain path segment.
    static std::string getAvatarImage(const std::string& avatarId);
    // Where the avatar folder comes from: the platform layer registers it at start-up (util sits
    // below it); without one the folder is empty.
    using FolderSource = std::string (*)();
    static void setAvatarFolderSource(FolderSource source);
    // Removes the avatar folder when its file system is nearly full.
    static void freeAvatarSpace();

    // --- files
    // One folder, mode 0755 under the process's file-creation mask; true when it exists afterwards.
    [[nodiscard]] static bool createDirectory(const char* path);
    // Used space of the path's file system in GiB (0 to 3, see the .cpp); -1 when it cannot be examined.
    static int getPathUsedSpaceSize(const char* path);
    // 1 for a folder, 0 for anything else, -1 when the path cannot be examined.
    static int isdir(const char* path);
    // Logs the folder's entries; removes nothing.
    static void del_dir(const char* path);

    // --- addresses
    // Keeps ASCII letters and digits; every other byte becomes "%XX".
    static std::string urlencode(const std::string& text);
    // "http://..." becomes "https://..."; anything else is left as it is.
    static std::string http2https(const std::string& address);
    static std::string transformIpv4toIpv6(const std::string& address);

    // Read and written only by the scripts.
    static bool tapjoyInited;
    // Added to the wall clock by timeNow(); nothing sets it.
    static int timeOffset;

private:
    friend class Singleton<Util>;
    Util() = default;
};
