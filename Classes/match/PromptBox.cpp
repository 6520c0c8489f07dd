#include "match/PromptBox.h"

#include "base/Create.h"

PromptBox* PromptBox::create(int gameId) {
    return eng::create<PromptBox>(gameId);
}

bool PromptBox::init(int gameId) {
    if (!eng::Sprite::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    m_gameId = gameId;
    return true;
}
