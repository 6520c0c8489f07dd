#pragma once
// Shows part of a sprite by a percentage: as a bar growing from a midpoint at
// a rate per axis, or as a radial sweep (clockwise, or the other way when
// reversed). The percentage is real; the drawing is recorded.
#include "art/Sprite.h"
#include "scene/actions/ProgressTarget.h"

namespace eng {

class ProgressBar : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    [[nodiscard]] static ProgressBar* create(Sprite* sprite);
    ~ProgressBar() override;
    [[nodiscard]] virtual bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Where the bar grows from, or the radial sweep's centre (0..1 each axis).
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    // How much the bar grows along each axis (1, 0) = horizontal only.
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }
    // The part of the sprite shown, in the bar's own coordinates (bar type).
    Rect shownRect() const;

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void paint(Renderer& renderer) override;
    bool paintBounds(Rect& box) const override;
    std::string describe() const override;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
    float m_percentage = 0;
};

}  // namespace eng
