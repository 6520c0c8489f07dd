#include "match/PromptBox.h"

#include "match/MatchNodes.h"

PromptBox* PromptBox::create(int gameId) {
    return createInitialised<PromptBox>(gameId);
}

bool PromptBox::init(int gameId) {
    if (!eng::Sprite::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    m_gameId = gameId;
    return true;
}
