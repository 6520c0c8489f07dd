/*
 * Shows the ticket event as two panels, a ticket button and a time plate, that turn about their
 * lower edges. buildCollectionDisplay creates them hanging and has to run first, since the swings
 * use both without a check. showCollection turns them up and starts the countdown;
 * dismissCollection turns them back and stops it.
 */
#include "classic_slots/cowboy/CowboyTicketEvent.h"

#include "art/Sprite.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "scene/actions/EaseActions.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";

// The label becomes the panel's child, so it turns with the panel and its position is measured
// within it.
eng::TextLabel* labelOn(eng::Node* panel, const char* text, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, 20);
    label->setPosition(at);
    panel->addChild(label);
    return label;
}

}  // namespace

void CowboyTicketEvent::buildCollectionDisplay() {
    const SlotsTheme& t = host().theme();
    eng::Layer* layer = m_collectionLayer.get();
    // Shown throughout, under the reels: the panels hang out of sight until they swing up.
    layer->setVisible(true);
    if (eng::Node* parent = layer->getParent()) parent->reorderChild(layer, -1);

    m_ticketButton = ZQButton::create(t.frame("collection_ticket_bg").c_str(), true);
    // Rotation turns about the anchor, so the middle of the lower edge stays fixed as the hinge.
    m_ticketButton->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_ticketButton->setPosition(eng::Vec2(130, 500));
    // The same angle dismissCollection returns to, so the first showing swings like later ones.
    // The time plate mirrors it with the opposite sign.
    m_ticketButton->setRotation(-kHanging);
    m_ticketButton->addHandler(
        this, "collectionIntroAction", [this](eng::Ref*, unsigned) { collectionIntroAction(); },
        static_cast<unsigned>(eng::ControlEvent::TouchUpInside));
    layer->addChild(m_ticketButton.get());
    m_ticketLabel = labelOn(m_ticketButton.get(), "", eng::Vec2(110, 112));
    m_countLabel = labelOn(m_ticketButton.get(), "", eng::Vec2(110, 91));

    m_timeBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_time_bg"));
    m_timeBg->setAnchorPoint(eng::Vec2(0.5f, 0));
    m_timeBg->setPosition(eng::Vec2(800, 500));
    m_timeBg->setRotation(kHanging);
    layer->addChild(m_timeBg.get());
    m_timeLabel = labelOn(m_timeBg.get(), "00:00:00", eng::Vec2(72, 98));
}

void CowboyTicketEvent::swing(float ticketTurn, float timeTurn, bool up) {
    const auto eased = [up](float turn) -> eng::FiniteTimeAction* {
        eng::ActionInterval* rotate = eng::RotateTo::create(kSwingSeconds, turn);
        // Rising starts fast and settles gently; falling starts slowly and gathers speed.
        if (up) return eng::EaseExponentialOut::create(rotate);
        return eng::EaseExponentialIn::create(rotate);
    };
    // An unfinished swing would fight the new one over the angle. RotateTo starts from the current
    // angle, so turning back midway does not jump.
    m_ticketButton->stopAllActions();
    m_ticketButton->runAction(eased(ticketTurn));
    m_timeBg->stopAllActions();
    m_timeBg->runAction(eased(timeTurn));
}

void CowboyTicketEvent::showCollection() {
    swing(-kStanding, kStanding, true);
    m_ticketLabel->setString("");
    m_countLabel->setString("");
    startCountdown();
}

// The ticket texts stay on the panel as it turns away; showCollection clears them next time.
void CowboyTicketEvent::dismissCollection() {
    swing(-kHanging, kHanging, false);
    stopCountdown();
}
