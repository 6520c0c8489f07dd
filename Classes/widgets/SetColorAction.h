#pragma once
// When reached in a sequence: a text label target takes the colour; any other node is left alone.
#include "base/Geometry.h"
#include "scene/Action.h"

class SetColorAction : public eng::ActionInstant {
public:
    static SetColorAction* create(const eng::Color3B& color);

    SetColorAction* clone() const override;
    void update(float t) override;

private:
    SetColorAction() = default;

    eng::Color3B m_color;
};
