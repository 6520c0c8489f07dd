#pragma once
// When reached in a sequence: a text label target shows the text; any other node is left alone.
#include <string>

#include "base/Create.h"
#include "scene/Action.h"

class SetTextAction : public eng::ActionInstant {
public:
    [[nodiscard]] static SetTextAction* create(const std::string& text);
    [[nodiscard]] virtual bool init(const std::string& text);

    SetTextAction* clone() const override;
    void update(float t) override;

private:
    friend class eng::Creation;
    SetTextAction() = default;

    std::string m_text;
};
