#pragma once
// The quick-match panel a machine without a tournament shows when the lobby configuration turns
// quick matches on. Closed at its root position beyond the left edge; its matches come with the
// quick-match screens.
#include "base/Create.h"
#include "base/Geometry.h"
#include "scene/Scene.h"

class TBXQuickMatchLayer : public eng::Layer {
public:
    static constexpr float kWidth = 470;
    static constexpr float kHeight = 520;

    [[nodiscard]] static TBXQuickMatchLayer* create();
    [[nodiscard]] bool init() override;

    void setRootPosition(const eng::Vec2& position) { m_rootPosition = position; }
    const eng::Vec2& getRootPosition() const { return m_rootPosition; }

private:
    friend class eng::Creation;
    TBXQuickMatchLayer() = default;

    eng::Vec2 m_rootPosition;
};
