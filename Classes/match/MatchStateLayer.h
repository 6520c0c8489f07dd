#pragma once
// The quick-match panel's box of the running contest: the number of players and the prize pool
// while a contest runs, the "no match" picture otherwise.
#include "base/Create.h"
#include "base/Ref.h"
#include "match/MatchType.h"
#include "scene/Scene.h"
#include "widgets/NumberLabel.h"

class MatchStateLayer : public eng::Layer {
public:
    static constexpr float kWidth = 168;
    static constexpr float kHeight = 100;
    // The pool counts to a new value over this time.
    static constexpr float kPoolCount = 10;

    [[nodiscard]] static MatchStateLayer* create(MatchType type);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(MatchType type);
    // The kind's shared state at once, or with the pool counting to its value.
    void initInfo();
    void updateInfo();

    eng::Layer* getNoMatchLayer() const { return m_noMatchLayer.get(); }
    eng::Layer* getMatchInfoLayer() const { return m_matchInfoLayer.get(); }
    NumberLabel* getPlayersLabel() const { return m_playersLabel.get(); }
    NumberLabel* getPoolLabel() const { return m_poolLabel.get(); }

private:
    friend class eng::Creation;
    MatchStateLayer() = default;
    void show(bool counting);

    eng::RefPtr<eng::Layer> m_noMatchLayer;
    eng::RefPtr<eng::Layer> m_matchInfoLayer;
    eng::RefPtr<NumberLabel> m_playersLabel;
    eng::RefPtr<NumberLabel> m_poolLabel;
    MatchType m_matchType = tbx_match;
};
