#include "match/MatchMgr.h"

#include "match/MatchNodes.h"

MatchMgr* MatchMgr::create(const GameInfo& info) {
    return createInitialised<MatchMgr>(info);
}

bool MatchMgr::init(const GameInfo& info) {
    if (!eng::Layer::init()) return false;
    m_gameInfo = info;
    setVisible(false);
    return true;
}
