/*
 * Builds the event's ticket display as three groups on its collection layer: a number box with the
 * ticket and count labels, a button that starts collectionIntroAction, and a time box with its
 * label. The labels are children of their boxes, so their positions are in box coordinates and
 * they move and scale with the box.
 */
#include "classic_slots/maya/MayaTicketEvent.h"

#include <string>

#include "art/Sprite.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";

eng::TextLabel* labelOn(eng::Node* box, const std::string& text, float size, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, size);
    label->setPosition(at);
    box->addChild(label);
    return label;
}

}  // namespace

void MayaTicketEvent::buildCollectionDisplay() {
    const SlotsTheme& t = host().theme();
    eng::Layer* layer = m_collectionLayer.get();
    // Without a parent there is nothing to reorder in, so the move to z 4 is skipped.
    if (eng::Node* parent = layer->getParent()) parent->reorderChild(layer, 4);

    m_ticketNumberBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_ticket_number_bg"));
    m_ticketNumberBg->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_ticketNumberBg->setPosition(eng::Vec2(168, 567));
    layer->addChild(m_ticketNumberBg.get());
    // Both labels start empty and share x 60, the ticket line at 23 above the count line at 7.
    m_ticketLabel = labelOn(m_ticketNumberBg.get(), "", 22, eng::Vec2(60, 23));
    m_countLabel = labelOn(m_ticketNumberBg.get(), "", 18, eng::Vec2(60, 7));
    m_countLabel->setColor(eng::Color3B(255, 240, 0));

    m_ticketButton = ZQButton::create(t.frame("collection_ticket_bg").c_str(), true);
    m_ticketButton->setPosition(eng::Vec2(66, 603));
    m_ticketButton->addHandler(
        this, "collectionIntroAction", [this](eng::Ref*, unsigned) { collectionIntroAction(); },
        static_cast<unsigned>(eng::ControlEvent::TouchUpInside));
    layer->addChild(m_ticketButton.get());

    m_timeBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_time_bg"));
    m_timeBg->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_timeBg->setPosition(eng::Vec2(406, 566));
    layer->addChild(m_timeBg.get());
    m_timeLabel = labelOn(m_timeBg.get(), "00:00:00", 25, eng::Vec2(102, 16));
}
