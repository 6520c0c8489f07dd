/*
 * Builds the mini wheel as a see-through sprite that carries the visible parts as children: the
 * inner wheel, a hub, two covers and the pointer. setPetal hangs sixteen labelled petals on the
 * inner wheel itself, so startSpin, which turns only that wheel, carries them round while the
 * other parts stand still. startSpin needs init to have run, because init makes the wheel.
 */
#include "lobby/LobbyRoulette.h"

#include <cstdio>
#include <iterator>

#include "base/Create.h"
#include "lobby/DailyRouletteDialog.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "util/Util.h"

std::vector<eng::Color3B> LobbyRoulette::s_label_stroke_color;

LobbyRoulette* LobbyRoulette::create() {
    return eng::create<LobbyRoulette>();
}

bool LobbyRoulette::init() {
    if (!initWithSpriteFrameName("roulette_bg.png")) return false;
    setOpacity(0);  // it only holds the size
    // Has to come before setPetal, which picks an outline colour from this table by petal number.
    if (s_label_stroke_color.empty()) {
        s_label_stroke_color.assign(std::begin(DailyRouletteDialog::label_stroke_color),
                                    std::end(DailyRouletteDialog::label_stroke_color));
    }
    const eng::Size size = getContentSize();
    const eng::Vec2 centre(size.width / 2, size.height / 2);
    m_wheel = eng::Sprite::createWithSpriteFrameName("roulette_bg.png");
    m_wheel->setPosition(centre);
    addChild(m_wheel.get());
    eng::Sprite* hub = eng::Sprite::createWithSpriteFrameName("roulette_spin_btn.png");
    hub->setPosition(centre);
    addChild(hub);
    setPetal();
    for (const char* cover : {"roulette_cover.png", "roulette_spin_btn_cover.png"}) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(cover);
        sprite->setPosition(centre);
        addChild(sprite);
    }
    m_pointer = eng::Sprite::createWithSpriteFrameName("roulette_pointer.png");
    m_pointer->setAnchorPoint(eng::Vec2(0.5f, 0.59f));
    m_pointer->setPosition(eng::Vec2(size.width / 2, size.height + 20));
    addChild(m_pointer.get());
    // Shrinks the children too, so the positions above are in the picture's full size.
    setScale(0.4f);
    return true;
}

void LobbyRoulette::setPetal() {
    const eng::Size wheel = m_wheel->getContentSize();
    for (int i = 0; i < 16; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "roulette_petal_%d.png", i);
        eng::Sprite* petal = eng::Sprite::createWithSpriteFrameName(name);
        petal->setAnchorPoint(eng::Vec2(0.5f, 0));
        petal->setPosition(eng::Vec2(wheel.width / 2, wheel.height / 2));
        // Sixteen steps of 22.5 degrees close the circle; petal 4, for example, stands at 90
        // degrees, pivoting on its bottom edge at the wheel's centre.
        petal->setRotation(static_cast<float>(i) * 22.5f);
        m_wheel->addChild(petal);
        // A remainder of 0 to 189 gives 10000 to 199000 in steps of 1000.
        const std::int64_t value = static_cast<std::int64_t>(Util::randNum() % 190u) * 1000 + 10000;
        eng::TextLabel* label = eng::TextLabel::create(Util::formatNumber(value), "fonts/Bebas Neue.ttf", 35);
        label->setRotation(90);
        const eng::Size size = petal->getContentSize();
        label->setPosition(eng::Vec2(size.width / 2, size.height / 2 + 40));
        label->enableOutline(s_label_stroke_color[static_cast<size_t>(i)], 1.5f);
        petal->addChild(label);
    }
}

void LobbyRoulette::startSpin() {
    // At this pace a full turn takes 24 seconds.
    m_wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 30.0f)));
}
