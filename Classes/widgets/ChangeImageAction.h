#pragma once
// When reached in a sequence: a sprite target shows another picture (a sprite-frame name or an
// image file); any other node is left alone.
#include <string>

#include "base/Create.h"
#include "scene/Action.h"
#include "scene/Node.h"

class ChangeImageAction : public eng::ActionInstant {
public:
    [[nodiscard]] static ChangeImageAction* create(const std::string& name, bool isFrame);
    [[nodiscard]] virtual bool init(const std::string& name, bool isFrame);

    ChangeImageAction* clone() const override;
    // Re-initialises a sprite target from a sprite-frame name or an image file; anything else is
    // left alone. False when the target is not a sprite.
    static bool changeImage(eng::Node* target, const std::string& name, bool isFrame);
    void update(float t) override;

private:
    friend class eng::Creation;
    ChangeImageAction() = default;

    std::string m_name;
    bool m_isFrame = false;
};
