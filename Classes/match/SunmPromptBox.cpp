#include "match/SunmPromptBox.h"

#include "base/Create.h"

namespace Sunmarsh {

SunmPromptBox* SunmPromptBox::create(MatchType type) {
    return eng::create<SunmPromptBox>(type);
}

bool SunmPromptBox::init(MatchType type) {
    if (!eng::Sprite::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    m_type = type;
    return true;
}

}  // namespace Sunmarsh
