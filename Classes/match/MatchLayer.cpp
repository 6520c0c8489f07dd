#include "match/MatchLayer.h"

#include "base/Create.h"
#include "base/Log.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"

MatchLayer* MatchLayer::create(int gameId) {
    return eng::create<MatchLayer>(gameId);
}

bool MatchLayer::init(int gameId) {
    if (!eng::Sprite::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    m_gameId = gameId;
    return true;
}

void MatchLayer::showLayer() {
    if (m_open) return;
    m_open = true;
    eng::log("showLayer");
    stopAllActions();
    runAction(eng::MoveTo::create(
        kSlide, eng::Vec2(m_rootPosition.x + getContentSize().width - 6, m_rootPosition.y)));
}

void MatchLayer::hideLayer() {
    if (!m_open) return;
    m_open = false;
    eng::log("hideLayer");
    stopAllActions();
    eng::MoveTo* slide = eng::MoveTo::create(kSlide, m_rootPosition);
    if (!m_dismissOnHide) {
        runAction(slide);
        return;
    }
    for (eng::Node* child : getChildren()) child->runAction(eng::FadeOut::create(kSlide));
    runAction(eng::Sequence::create(slide, eng::CallFunc::create(this, &MatchLayer::layerDismiss)));
}

void MatchLayer::layerDismiss() {
    eng::Notifier::getInstance()->postNotification(kDismissed);
    removeFromParent();
}
