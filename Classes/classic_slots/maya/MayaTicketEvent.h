#pragma once
// Maya's ticket-collection event: the template's, its display a ticket button, a number box under
// the ticket and count labels and a time box, which scale in and out with the event.
#include "classic_slots/template/TicketEvent.h"

class MayaTicketEvent final : public TicketEvent {
public:
    using TicketEvent::TicketEvent;

protected:
    void buildCollectionDisplay() override;
};
