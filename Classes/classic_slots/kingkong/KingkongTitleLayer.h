#pragma once
// Kingkong's blinking title: the title picture and the two lettering frames "font1.png" and
// "font2.png" at one point, shown one after the other in an 18 s cycle while it blinks, and faded
// out over 2 s when it stops. One stands over each board.
#include <string>

#include "base/Ref.h"
#include "scene/Scene.h"

namespace eng {
class Sprite;
}

class KingkongTitleLayer : public eng::Layer {
public:
    // At `point`, blinking from the start or invisible until startBlink; autoreleased, null on
    // failure.
    [[nodiscard]] static KingkongTitleLayer* create(const eng::Vec2& point, bool blinking);

    virtual void startBlink();
    virtual void stopBlink();
    // All three at `point`.
    virtual void setContentPosition(const eng::Vec2& point);
    // The title picture moved by `offset`; the lettering stays.
    void setTitleOffset(const eng::Vec2& offset);
    // A file of the machine's folder in the downloaded art.
    static std::string getResPath(const std::string& name);

    eng::Sprite* getTitle() const { return m_title.get(); }
    eng::Sprite* getFont1() const { return m_font1.get(); }
    eng::Sprite* getFont2() const { return m_font2.get(); }

private:
    KingkongTitleLayer() = default;
    using eng::Layer::init;
    [[nodiscard]] bool init(const eng::Vec2& point, bool blinking);

    eng::RefPtr<eng::Sprite> m_title;
    eng::RefPtr<eng::Sprite> m_font1;
    eng::RefPtr<eng::Sprite> m_font2;
};
