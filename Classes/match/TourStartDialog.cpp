#include "match/TourStartDialog.h"

#include "base/Create.h"

TourStartDialog* TourStartDialog::create(const GameInfo& info) {
    return eng::create<TourStartDialog>(info);
}

bool TourStartDialog::init(const GameInfo& info) {
    if (!Dialog::init()) return false;
    m_gameInfo = info;
    // Where the notice's picture goes, centred on the content.
    eng::Node* panel = eng::Node::create();
    if (!panel) return false;
    panel->setContentSize(eng::Size(kWidth, kHeight));
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    panel->setPosition(eng::Vec2(480, 320));
    getContentLayer()->addChild(panel);
    return true;
}
