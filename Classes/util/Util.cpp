/*
 * Gathers static helpers that switch scenes, turn numbers and seconds into text, read the clock,
 * build avatar paths, look at folders and rewrite addresses. Scene switches share one routine that
 * takes the transition as a function pointer, and most number and time texts go through one
 * snprintf wrapper. Avatar paths and the avatar clean-up both ask a registered callback for the
 * folder, so it has to be registered before either is of use. The other shared state is the clock
 * offset and a flag for the scripts.
 */
#include "util/Util.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/Assert.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/Singleton.h"

namespace {

constexpr float kCrossFadeSeconds = 0.6f;
constexpr float kSlideSeconds = 0.2f;

using MakeTransition = eng::Transition* (*)(float, eng::Scene*);

// A null scene is refused before the director is touched. The transition is made only when there
// is a running scene to leave, so on the first screen `make` and `seconds` go unused.
void switchTo(eng::Scene* scene, MakeTransition make, float seconds) {
    ENG_FAIL_IF_VOID(scene == nullptr, "scene switch without a scene");
    eng::Director* director = eng::Director::getInstance();
    if (!director->getRunningScene()) {
        // Nothing to leave: a transition would only delay the first screen.
        director->runWithScene(scene);
        return;
    }
    director->replaceScene(make(seconds, scene));
}

}  // namespace

void Util::replaceScene(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::crossFade, kCrossFadeSeconds);
}

void Util::replaceSceneLobby2GameList(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromRight, kSlideSeconds);
}

void Util::replaceSceneGameList2Lobby(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromLeft, kSlideSeconds);
}

void Util::replaceSceneLobby2Fun(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromTop, kSlideSeconds);
}

void Util::replaceSceneFun2Lobby(eng::Scene* scene) {
    switchTo(scene, &eng::Transition::slideFromBottom, kSlideSeconds);
}

void Util::backTheSceneNoExit(eng::Scene* scene) {
    // Only the re-login tag is replaced, so a scene tagged for another purpose keeps its tag; a
    // null scene is ignored, which lets backSceneNoExit pass on whatever the director returns.
    if (scene && scene->getTag() == kReloginSceneTag) scene->setTag(kNoReloginSceneTag);
}

void Util::backSceneNoExit() {
    backTheSceneNoExit(eng::Director::getInstance()->getRunningScene());
}

void Util::gameExit() {
    eng::Director::getInstance()->end();
}

bool Util::tapjoyInited = false;
int Util::timeOffset = 0;

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
// Above this much used space (GiB) the avatar cache is cleared.
constexpr int kAvatarSpaceLimit = 50;

// Short results come straight from the stack buffer. snprintf returns the length the whole text
// needs, so a result of 64 characters or more is printed again into a string of that size. The
// arguments must match `fmt` exactly, as in any printf call.
template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, fmt, args...);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    // One extra byte for the NUL that snprintf writes; the resize below drops it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), fmt, args...);
    out.resize(static_cast<size_t>(n));
    return out;
}

// One plain path segment, and no ".." anywhere in it: nothing that could climb out of the avatar
// folder or name another one.
bool isAvatarName(const std::string& name) {
    return SafePath::isPlainSegment(name) && name.find("..") == std::string::npos;
}

// Plain ranges rather than std::isalnum, whose answer depends on the locale; urlencode needs the
// same result everywhere.
bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// --- number texts

std::string Util::int2Str(std::int64_t value) {
    // The cast makes the argument match %lld on platforms where std::int64_t is a long.
    return format("%lld", static_cast<long long>(value));
}

std::string Util::formatNumber(std::int64_t value) {
    if (value == 0) return "0";
    // The magnitude as unsigned, so the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // n - i is the number of digits still to write, so a comma goes in when that is a multiple
        // of three. For 1234567 this happens at i = 1 (6 left) and i = 4 (3 left); i > 0 prevents
        // a leading comma in 123456.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Util::formatCoins(std::int64_t value) {
    return formatNumber(value);
}

std::string Util::formatCoins2(std::int64_t value) {
    return formatNumber(value);
}

std::string Util::smartFormatCoins(std::int64_t value) {
    return value > 10000 ? formatCoins2(value) : formatCoins(value);
}

std::string Util::formatScore(std::int64_t value) {
    // Compared as a float, as the game always has; the "B" threshold is 1410065408 (10^10 cut to
    // 32 bits), so a thousand million still shows in "M".
    const float f = static_cast<float>(value);
    // The largest unit is tested first, and each limit itself belongs to the smaller form: 12345
    // gives "12.3K", 10000000 gives "10000.0K" and 10000 stays plain. Negative values pass every
    // test and are printed in full.
    if (f > 1410065408.0f) return format("%.1fB", f / 1000.0 / 1000.0 / 1000.0);
    if (f > 10000000.0f) return format("%.1fM", f / 1000.0 / 1000.0);
    if (f > 10000.0f) return format("%.1fK", f / 1000.0);
    // Precision 0 writes no digit for 0.
    return format("%.lld", static_cast<long long>(value));
}

std::string Util::float2Str(double value) {
    return format("%.1f", value);
}

// --- time texts

std::string Util::formatTimeoutWithoutHour(std::int64_t seconds) {
    if (seconds <= 0) return "00:00";
    // Whole hours are dropped: 3725 seconds gives "02:05".
    return format("%02d:%02d", static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute),
                  static_cast<int>(seconds % kSecondsPerMinute));
}

std::string Util::formatTimeout(std::int64_t seconds) {
    if (seconds <= 0) return "00:00:00";
    // 90000 seconds gives "25:00:00", as hours run on past a day.
    return format("%02lld:%02lld:%02d", static_cast<long long>(seconds / kSecondsPerHour),
                  static_cast<long long>(seconds % kSecondsPerHour / kSecondsPerMinute),
                  static_cast<int>(seconds % kSecondsPerMinute));
}

std::string Util::formatTimeWithDay(std::int64_t seconds) {
    if (seconds <= 0) return "00:00:00";
    // Each remainder feeds the next smaller unit: 90061 seconds is 1 day, 1 hour, 1 minute and 1
    // second, shown as "1 D,01:01:01".
    const long long days = static_cast<long long>(seconds / kSecondsPerDay);
    const long long hours = static_cast<long long>(seconds % kSecondsPerDay / kSecondsPerHour);
    const int minutes = static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute);
    const int secs = static_cast<int>(seconds % kSecondsPerMinute);
    if (days >= 1) return format("%lld D,%02lld:%02d:%02d", days, hours, minutes, secs);
    return format("%02lld:%02d:%02d", hours, minutes, secs);
}

// --- clock and random numbers

std::int64_t Util::getCurrentTime() {
    return eng::WallClock::nowMs();
}

std::int64_t Util::timeNow() {
    // Milliseconds are cut to whole seconds before the offset is added, so timeOffset is in
    // seconds.
    return eng::WallClock::nowMs() / 1000 + timeOffset;
}

void Util::randSeed() {
    ::srand48(static_cast<long>(eng::WallClock::nowMs() / 1000));
}

unsigned int Util::randNum() {
    return eng::randomNumber();
}

// --- player and avatar

std::string Util::getUserId() {
    return Singleton<DataCenter>::getInstance()->playerId;
}

namespace {
Util::FolderSource g_avatarFolderSource = nullptr;

std::string avatarFolder() {
    return g_avatarFolderSource ? g_avatarFolderSource() : std::string();
}
}  // namespace

void Util::setAvatarFolderSource(FolderSource source) {
    // The function is stored, not its result: the folder is asked for again on each use. A later
    // call replaces the source, and null brings back the empty folder.
    g_avatarFolderSource = source;
}

std::string Util::getAvatarImage(const std::string& avatarId) {
    // An empty id returns quietly; only a malformed one is logged.
    if (avatarId.empty()) return std::string();
    if (!isAvatarName(avatarId)) {
        eng::log("getAvatarImage: the avatar id is not a plain file name; no picture path");
        return std::string();
    }
    // The folder text is used as it is; the Java side's and the engine's folders end with "/".
    return avatarFolder() + avatarId + ".avatar";
}

void Util::freeAvatarSpace() {
    const std::string folder = avatarFolder();
    // Without a registered source there is no folder to measure or delete.
    if (folder.empty()) return;
    const int used = getPathUsedSpaceSize(folder.c_str());
    if (used == -1 || used <= kAvatarSpaceLimit) return;
    // Never reached with the arithmetic of getPathUsedSpaceSize; kept as the rule stands. A direct
    // delete, no shell: the folder name comes from outside.
    std::error_code ec;
    // The error_code overload reports a file system failure through `ec` instead of throwing.
    std::filesystem::remove_all(folder, ec);
    eng::log("rm %d", ec ? -1 : 0);
}

// --- files

bool Util::createDirectory(const char* path) {
    if (!path || !*path) return false;
    if (::mkdir(path, 0755) == 0) return true;
    // EEXIST also comes back when a plain file has that name, hence the isdir check. errno is read
    // first because the stat inside isdir may overwrite it. Missing parent folders are not
    // created, so those paths give false.
    return errno == EEXIST && isdir(path) == 1;
}

int Util::getPathUsedSpaceSize(const char* path) {
    struct statfs fs {};
    if (!path || ::statfs(path, &fs) != 0) return -1;
    // The game's own arithmetic: low 32 bits of each count, a 32-bit product, then GiB. The product
    // wraps, so the answer is 0 to 3 whatever the disk.
    const std::uint32_t blockSize = static_cast<std::uint32_t>(fs.f_bsize);
    // f_bavail leaves out blocks reserved for privileged users, so these count as used. With
    // 4096-byte blocks and 1500000 used, the product 6144000000 wraps to 1849032704, and the shift
    // by 30 gives 1.
    const std::uint32_t used =
        static_cast<std::uint32_t>(fs.f_blocks) - static_cast<std::uint32_t>(fs.f_bavail);
    return static_cast<int>(static_cast<std::uint32_t>(blockSize * used) >> 30);
}

int Util::isdir(const char* path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    if (!path || ::stat(path, &st) != 0) return -1;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

void Util::del_dir(const char* path) {
    if (!path) return;
    // The unique_ptr closes the folder on every way out; its deleter is not called when opendir
    // returned null.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path), &::closedir);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        // Copied, since the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        eng::log("%s\n", name.c_str());
    }
}

// --- addresses

std::string Util::urlencode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, where every byte turns into three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned before the shift: a byte above 0x7F could otherwise be negative and index
        // outside kHex. The UTF-8 bytes C3 A9 become "%C3%A9", and a space becomes "%20".
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string Util::http2https(const std::string& address) {
    if (address.compare(0, 7, "http://") == 0) return "https://" + address.substr(7);
    return address;
}

std::string Util::transformIpv4toIpv6(const std::string& address) {
    return address;
}
