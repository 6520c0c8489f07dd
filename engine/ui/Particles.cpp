#include "ui/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "art/Plist.h"
#include "art/ResourceLog.h"
#include "base/Create.h"
#include "base/Log.h"
#include "render/Renderer.h"
#include "services/FileUtils.h"

namespace eng {

namespace {
// The shown pattern: dots of this radius leave the node at kNearest units
// and travel kTravel more as they fade.
constexpr float kNearest = 8, kTravel = 40, kDot = 2.5f;
// 8 + 40 + 2.5 = 50.5 units, the farthest a dot's edge gets from the origin. paintBounds() relies
// on it, so it must follow any change to the pattern.
constexpr float kReach = kNearest + kTravel + kDot;
}  // namespace

Particles* Particles::create(const std::string& plistFile) {
    return eng::createWith<Particles>(&Particles::initWithFile, plistFile);
}

bool Particles::initWithFile(const std::string& plistFile) {
    if (!Node::init()) return false;
    m_file = plistFile;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    bool ok = false;
    // ok stays false both when the file does not exist and when reading it fails, so both cases
    // are recorded as Missing below.
    std::string data = files->isFileExist(path) ? files->getFileData(path, &ok) : std::string();
    PlistValue root;
    std::string error;
    if (!ok) {
        ResourceLog::getInstance().record("particle", plistFile, path, ResourceStatus::Missing);
        m_placeholder = true;
    } else if (!parsePlist(data, root, &error) || !root.isDict()) {
        eng::log("Particles: %s is not a particle description (%s)", path.c_str(), error.c_str());
        ResourceLog::getInstance().record("particle", plistFile, path, ResourceStatus::Undecodable);
        m_placeholder = true;
    } else {
        ResourceLog::getInstance().record("particle", plistFile, path, ResourceStatus::Found);
        auto number = [&](const char* key, double fallback) {
            const PlistValue* v = root.get(key);
            return v ? v->asNumber(fallback) : fallback;
        };
        m_duration = static_cast<float>(number("duration", kForever));
        // Any negative duration becomes the one value kForever.
        if (m_duration < 0) m_duration = kForever;
        // The longest possible life is used: a lifespan of 1.5 with a variance of 0.5 gives 2
        // seconds to wait after emission stops.
        m_life = static_cast<float>(number("particleLifespan", 0) + number("particleLifespanVariance", 0));
        m_totalParticles = static_cast<int>(number("maxParticles", 0));
    }
    return true;
}

void Particles::setBlendAdditive(bool additive) {
    m_blend = additive ? BlendFunc{kBlendSrcAlpha, kBlendOne} : BlendFunc{};
}

void Particles::stopSystem() {
    // A second stop must not restart the countdown that is already running.
    if (!m_active) return;
    m_active = false;
    m_sinceStop = 0;
}

void Particles::resetSystem() {
    m_active = true;
    m_finished = false;
    m_elapsed = 0;
    m_sinceStop = 0;
}

void Particles::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Particles::update(float dt) {
    if (m_finished) return;
    if (m_active) {
        m_elapsed += dt;
        // The small tolerance keeps rounding in the summed frame times from costing one more
        // frame. A negative duration never ends here.
        if (m_duration >= 0 && m_elapsed + 1e-6 >= m_duration) stopSystem();
        return;
    }
    m_sinceStop += dt;
    if (m_sinceStop + 1e-6 >= m_life) {
        m_finished = true;
        unscheduleUpdate();
        // Leaving the parent may release the last reference to this node, so nothing may touch
        // members after it.
        if (m_autoRemove) removeFromParentAndCleanup(true);
    }
}

std::string Particles::describe() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, " particles=%s%s%s", m_file.c_str(), m_placeholder ? " (placeholder)" : "",
                  m_finished ? " finished" : "");
    return Node::describe() + buf;
}

bool Particles::paintBounds(Rect& box) const {
    // The dots move out to 48 units from the node's origin, 2.5 units wide.
    box = Rect(-kReach, -kReach, 2 * kReach, 2 * kReach);
    return true;
}

void Particles::paint(Renderer& renderer) {
    // No emitter is simulated; a fixed pattern of fading dots moving out from
    // the node shows where the effect plays.
    if (m_finished || (!m_active && m_sinceStop >= m_life)) return;
    // Without a particle count 20 dots are drawn, and a large count is cut to 500.
    const int count = std::min(m_totalParticles > 0 ? m_totalParticles : 20, 500);
    const float opacity = getOpacity() / 255.0f;
    for (int i = 0; i < count; ++i) {
        // Multiplying by a large odd constant scatters neighbouring indices while giving each dot
        // the same angle on every paint. For i = 1 the low 16 bits are 31153, about 171 degrees.
        const std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
        const float angle = (h & 0xffff) / 65536.0f * 2 * static_cast<float>(M_PI);
        // Each dot repeats its trip every 1.25 seconds, shifted by its own hash bits. Dot 1 starts
        // at 55/256, about 0.21, so it is first drawn some 16.6 units out at 79 percent of the
        // node's opacity.
        const float phase = static_cast<float>(std::fmod(m_elapsed * 0.8 + ((h >> 16) & 0xff) / 256.0, 1.0));
        const float distance = kNearest + phase * kTravel;
        renderer.drawDot(Vec2(std::cos(angle) * distance, std::sin(angle) * distance), kDot,
                         Color4F(1, 0.9f, 0.5f, (1 - phase) * opacity));
    }
}

}  // namespace eng
