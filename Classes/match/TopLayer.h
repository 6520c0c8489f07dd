#pragma once
// The quick match's three leaders (at least three rows, one per top row of the kind's shared state
// when it was built), 4 points apart, first place at the top. A refresh redraws them at once.
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"
#include "match/MatchType.h"
#include "match/TopInfo.h"
#include "scene/Scene.h"

class TopLayer : public eng::Layer {
public:
    static constexpr float kWidth = 174;
    static constexpr float kHeight = 400;
    static constexpr unsigned kMinRows = 3;

    [[nodiscard]] static TopLayer* create(MatchType type);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(MatchType type);
    void updateInfo();

    const std::vector<eng::RefPtr<TopInfo>>& getRows() const { return m_rows; }

private:
    friend class eng::Creation;
    TopLayer() = default;

    MatchType m_matchType = tbx_match;
    std::vector<eng::RefPtr<TopInfo>> m_rows;
};
