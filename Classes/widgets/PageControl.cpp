/*
 * Builds a row of dot sprites as children and swaps their pictures to mark a page. New dots are
 * all dark, so setPage has to follow setTotalPage. The child order is the page number, and setPage
 * casts every child to a sprite, so add no other nodes.
 */
#include "widgets/PageControl.h"

#include "base/Create.h"

PageControl* PageControl::create() {
    return eng::create<PageControl>();
}

void PageControl::setTotalPage(int pages) {
    removeAllChildren();
    for (int i = 0; i < pages; ++i) {
        eng::Sprite* dot = eng::Sprite::create("ui/dot_dark.png");
        dot->setPosition(eng::Vec2(40.0f * static_cast<float>(i), 0));
        addChild(dot);
    }
}

void PageControl::setPage(int page) {
    const auto dots = getChildren();
    for (size_t i = 0; i < dots.size(); ++i) {
        auto* dot = static_cast<eng::Sprite*>(dots[i]);
        const eng::Vec2 at = dot->getPosition();
        // A missing dot picture shows as a placeholder; the swap itself cannot fail.
        static_cast<void>(
            dot->initWithFile(static_cast<int>(i) == page ? "ui/dot_light.png" : "ui/dot_dark.png"));
        dot->setPosition(at);
    }
}
