#pragma once
// Page dots, 40 points apart; the current one lit.
#include "art/Sprite.h"
#include "base/Create.h"

class PageControl : public eng::Sprite {
public:
    [[nodiscard]] static PageControl* create();

    void setTotalPage(int pages);
    // 0-based; a page out of range lights nothing.
    void setPage(int page);

private:
    friend class eng::Creation;
    PageControl() = default;
};
