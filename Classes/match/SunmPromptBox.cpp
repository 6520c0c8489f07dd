#include "match/SunmPromptBox.h"

#include "match/MatchNodes.h"

namespace Sunmarsh {

SunmPromptBox* SunmPromptBox::create(MatchType type) {
    return createInitialised<SunmPromptBox>(type);
}

bool SunmPromptBox::init(MatchType type) {
    if (!eng::Sprite::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    m_type = type;
    return true;
}

}  // namespace Sunmarsh
