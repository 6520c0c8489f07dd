#pragma once
// Cowboy's ticket-collection event: the template's, its display two panels over the board that hang
// upside down under the reels while the event is off and swing up, leaning outwards, while it runs.
#include "classic_slots/template/TicketEvent.h"

class CowboyTicketEvent final : public TicketEvent {
public:
    // The panels' turn hanging under the reels, and standing.
    static constexpr float kHanging = 180.0f;
    static constexpr float kStanding = 10.0f;
    static constexpr float kSwingSeconds = 1.0f;

    using TicketEvent::TicketEvent;

    void showCollection() override;
    void dismissCollection() override;

protected:
    void buildCollectionDisplay() override;

private:
    void swing(float ticketTurn, float timeTurn, bool up);
};
