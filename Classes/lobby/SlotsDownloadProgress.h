#pragma once
// The download widget over a lobby icon. For now it is an empty sprite that stays hidden and idle:
// the rings, the percentage and the pause mark come with the lobby's downloads.
#include "art/Sprite.h"
#include "base/Geometry.h"

class SlotsDownloadProgress : public eng::Sprite {
public:
    using eng::Sprite::init;
    using eng::Sprite::setPosition;

    // The widget over the icon in this column of a page (0 to 4).
    [[nodiscard]] static SlotsDownloadProgress* create(int column);
    [[nodiscard]] virtual bool init(int column);

    // Places the widget for the icon of this column.
    void setPosition(const eng::Vec2& point, int column);

    // Idle or paused: no download of this widget is running.
    bool isStopped() const { return m_stopped; }
    int getColumn() const { return m_column; }

private:
    SlotsDownloadProgress() = default;

    int m_column = 0;
    bool m_stopped = true;
};
