#pragma once
// The invisible tournament watcher a machine scene adds once its entrance has finished. It keeps the
// machine's record; the start notice, the result request and its dialog come with the tournament
// screens. When the finished tournament's result arrives it posts kShouldDismiss, so the scene takes
// its leaderboard panel away.
#include "base/Create.h"
#include "scene/Scene.h"
#include "util/GameInfo.h"

class MatchMgr : public eng::Layer {
public:
    static constexpr const char* kShouldDismiss = "MATCH_LAYER_SHOULD_DISMISS";

    [[nodiscard]] static MatchMgr* create(const GameInfo& info);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(const GameInfo& info);

    const GameInfo& getGameInfo() const { return m_gameInfo; }

private:
    friend class eng::Creation;
    MatchMgr() = default;

    GameInfo m_gameInfo;
};
