#pragma once
// A particle system described by a .plist. Nothing is emitted or drawn: the
// description is read (duration, lifespan, emitter settings) and the system's
// life is followed, so a finite system marked auto-remove leaves its parent
// once its last particle would have died. A missing or unreadable file gives a
// placeholder that runs forever, recorded in the resource log.
#include <string>

#include "scene/Node.h"

namespace eng {

class Particles : public Node {
public:
    static constexpr float kForever = -1;

    [[nodiscard]] static Particles* create(const std::string& plistFile);
    [[nodiscard]] virtual bool initWithFile(const std::string& plistFile);

    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    // Emission time in seconds; kForever keeps emitting.
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    // How long a particle lives (the longest, with its variance).
    float getLife() const { return m_life; }
    void setLife(float seconds) { m_life = seconds; }
    // The picture the particles are drawn with, when it is not the description's own.
    void setTextureFile(const std::string& file) { m_textureFile = file; }
    const std::string& getTextureFile() const { return m_textureFile; }
    int getTotalParticles() const { return m_totalParticles; }
    bool isActive() const { return m_active; }
    bool isFinished() const { return m_finished; }
    bool isPlaceholder() const { return m_placeholder; }
    const std::string& getResourceName() const { return m_file; }
    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendAdditive(bool additive);

    void stopSystem();
    void resetSystem();

    void onEnter() override;
    void update(float dt) override;
    void paint(Renderer& renderer) override;
    bool paintBounds(Rect& box) const override;
    std::string describe() const override;

private:
    std::string m_file;
    std::string m_textureFile;
    float m_duration = kForever;
    float m_life = 0;
    int m_totalParticles = 0;
    bool m_autoRemove = false;
    bool m_active = true;
    bool m_finished = false;
    bool m_placeholder = false;
    double m_elapsed = 0;
    double m_sinceStop = 0;
    BlendFunc m_blend;
};

}  // namespace eng
