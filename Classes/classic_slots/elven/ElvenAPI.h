/*
 * Ties the shared request template to Elven's record, which theme() hands over.
 */
#pragma once
// Elven's spin and history requests.
#include "classic_slots/ThemedSlotsAPI.h"
#include "classic_slots/elven/ElvenTheme.h"

class ElvenAPI final : public ThemedSlotsAPI<ElvenAPI> {
public:
    static const SlotsTheme& theme() { return ElvenTheme::get(); }

private:
    // The constructor and destructor are private, so the base needs friendship to use them.
    friend class ThemedSlotsAPI<ElvenAPI>;
    ElvenAPI() = default;
    ~ElvenAPI() override;
};
