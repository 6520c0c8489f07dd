#pragma once
// The quick-match list around the player: at least five rows, one per range row of the kind's
// shared state when it was built, the first at the top. Each refresh hands the rows their new
// entries 0.3 s apart, so changed rows flip one after the other; entries beyond the last row are not
// shown.
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"
#include "match/MatchType.h"
#include "match/RankInfo.h"
#include "scene/Scene.h"

class RankLayer : public eng::Layer {
public:
    static constexpr float kWidth = 174;
    static constexpr float kHeight = 400;
    static constexpr float kRowDelay = 0.3f;
    static constexpr unsigned kMinRows = 5;

    [[nodiscard]] static RankLayer* create(MatchType type);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(MatchType type);
    void updateInfo();

    const std::vector<eng::RefPtr<RankInfo>>& getRows() const { return m_rows; }

private:
    friend class eng::Creation;
    RankLayer() = default;

    MatchType m_matchType = tbx_match;
    std::vector<eng::RefPtr<RankInfo>> m_rows;
};
