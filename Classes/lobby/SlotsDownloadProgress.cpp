#include "lobby/SlotsDownloadProgress.h"

SlotsDownloadProgress* SlotsDownloadProgress::create(int column) {
    auto* widget = new SlotsDownloadProgress();
    if (!widget->init(column)) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool SlotsDownloadProgress::init(int column) {
    if (!eng::Sprite::init()) return false;
    m_column = column;
    m_stopped = true;
    setVisible(false);
    return true;
}

void SlotsDownloadProgress::setPosition(const eng::Vec2& point, int column) {
    m_column = column;
    eng::Sprite::setPosition(point);
}
