#pragma once
// When reached in a sequence: a sprite target shows another picture (a sprite-frame name or an
// image file); any other node is left alone.
#include <string>

#include "scene/Action.h"

class ChangeImageAction : public eng::ActionInstant {
public:
    [[nodiscard]] static ChangeImageAction* create(const std::string& name, bool isFrame);
    [[nodiscard]] virtual bool init(const std::string& name, bool isFrame);

    ChangeImageAction* clone() const override;
    void update(float t) override;

private:
    ChangeImageAction() = default;

    std::string m_name;
    bool m_isFrame = false;
};
