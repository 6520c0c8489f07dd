#pragma once
// A machine icon button: a picture button that, while both flags are off, carries the level badge.
#include "base/Create.h"
#include "widgets/ZQButton.h"

class IconButton : public ZQButton {
public:
    [[nodiscard]] static IconButton* create(const char* image, int level, bool unlocked, bool owned);
    [[nodiscard]] virtual bool init(const char* image, int level, bool unlocked, bool owned);
    using ZQButton::init;

    bool isUnlocked() const { return m_unlocked; }
    bool isOwned() const { return m_owned; }

private:
    friend class eng::Creation;
    IconButton() = default;
    bool m_unlocked = false;
    bool m_owned = false;
};
