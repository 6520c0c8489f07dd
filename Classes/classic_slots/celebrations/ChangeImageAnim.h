#pragma once
// A timed-sequence step of no length that changes a sprite's picture (a sprite-frame name or an
// image file) at its first step; a target that is not a sprite is left alone. It changes the
// picture once: run again (in a repeat), it leaves the picture as it is.
#include <string>

#include "scene/Action.h"

class ChangeImageAnim : public eng::ActionInterval {
public:
    [[nodiscard]] static ChangeImageAnim* create(const std::string& name, bool isFrame);

    ChangeImageAnim* clone() const override;
    void update(float t) override;

    bool isChanged() const { return m_done; }

private:
    ChangeImageAnim() = default;

    bool m_done = false;
    bool m_isFrame = false;
    std::string m_name;
};
