#include "match/MatchMgr.h"

#include "base/Create.h"

MatchMgr* MatchMgr::create(const GameInfo& info) {
    return eng::create<MatchMgr>(info);
}

bool MatchMgr::init(const GameInfo& info) {
    if (!eng::Layer::init()) return false;
    m_gameInfo = info;
    setVisible(false);
    return true;
}
