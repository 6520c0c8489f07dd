/*
 * Turns a typed gesture into a queue of single-frame touch steps and plays them into the engine's
 * touch dispatcher. start checks the whole command before it fills the queue, and each step call
 * then takes one entry off the front, so the caller has to call step once a frame while busy.
 * m_down and m_at follow what was last dispatched, which lets cancel end a half-played gesture at
 * the right point.
 */
#include "Finger.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "scene/TouchDispatcher.h"

namespace {

bool parseNumber(const std::string& text, float& out) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole word must be consumed, so "12px" is refused, as are "nan", "inf" and magnitudes
    // above a million.
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6)
        return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

bool Finger::start(const std::string& command, std::string& error) {
    std::istringstream words(command);
    std::string name;
    words >> name;
    // error stays untouched here, which is how a caller tells a command that is no gesture from a
    // malformed one.
    if (name != "tap" && name != "hold" && name != "drag") return false;
    const size_t wanted = name == "tap" ? 2 : name == "hold" ? 3 : 4;
    std::vector<float> numbers;
    for (std::string word; words >> word;) {
        float value = 0;
        if (!parseNumber(word, value)) {
            error = name;
            error += ": \"" + word + "\" is not a number";
            return false;
        }
        numbers.push_back(value);
    }
    if (numbers.size() != wanted) {
        error = name == "tap"    ? "tap needs X Y"
                : name == "hold" ? "hold needs X Y SECONDS"
                                 : "drag needs X1 Y1 X2 Y2";
        return false;
    }
    if (name == "hold" && (numbers[2] <= 0 || numbers[2] > kMaxHoldSeconds)) {
        error = "hold: the seconds must be above 0 and at most 600";
        return false;
    }
    // Reached only after validation, so a bad command leaves a running gesture alone.
    if (busy()) cancel();
    m_steps.clear();
    const eng::Vec2 from(numbers[0], numbers[1]);
    m_steps.push_back({Kind::Down, from});
    if (name == "tap" || name == "hold") {
        const int frames = name == "tap"
                               ? kTapFrames
                               : std::max(1, static_cast<int>(std::lround(numbers[2] * kFramesPerSecond)));
        // Counting from 1 makes Up come exactly `frames` steps after Down: a tap queues Down, five
        // Holds and Up.
        for (int i = 1; i < frames; ++i) m_steps.push_back({Kind::Hold, from});
        m_steps.push_back({Kind::Up, from});
        return true;
    }
    const eng::Vec2 to(numbers[2], numbers[3]);
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    // A 300 px drag gets 15 moves of 20 px; a 50 px one would need 3 and is raised to 6.
    const int moves = std::max(kMinDragFrames, static_cast<int>(std::ceil(distance / kDragStep)));
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        m_steps.push_back(
            {Kind::Move, eng::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)});
    }
    m_steps.push_back({Kind::Up, to});
    return true;
}

void Finger::step(long frame) {
    if (m_steps.empty()) return;
    // Copied, because pop_front destroys the queued entry.
    const Step s = m_steps.front();
    m_steps.pop_front();
    eng::TouchDispatcher* touches = eng::TouchDispatcher::getInstance();
    switch (s.kind) {
        case Kind::Down:
            m_down = true;
            eng::log("host: finger down at (%.0f, %.0f), frame %ld", s.at.x, s.at.y, frame);
            touches->touchBegan(kTouchId, s.at);
            break;
        case Kind::Move:
            touches->touchMoved(kTouchId, s.at);
            break;
        case Kind::Hold:
            break;
        case Kind::Up:
            m_down = false;
            eng::log("host: finger up at (%.0f, %.0f), frame %ld", s.at.x, s.at.y, frame);
            touches->touchEnded(kTouchId, s.at);
            break;
    }
    m_at = s.at;
}

void Finger::cancel() {
    m_steps.clear();
    // Without a finger down the dispatcher gets no cancel, so calling this twice is harmless.
    if (!m_down) return;
    m_down = false;
    eng::log("host: finger lifted mid-gesture, the touch cancelled");
    eng::TouchDispatcher::getInstance()->touchCancelled(kTouchId, m_at);
}
