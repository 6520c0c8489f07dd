/*
 * Ties the shared request template to Africa's record, which the base reaches through the static
 * theme().
 */
#pragma once
// Africa's spin and history requests.
#include "classic_slots/ThemedSlotsAPI.h"
#include "classic_slots/africa/AfricaTheme.h"

class AfricaAPI final : public ThemedSlotsAPI<AfricaAPI> {
public:
    static const SlotsTheme& theme() { return AfricaTheme::get(); }

private:
    // The base's make() calls new on this class, whose constructor is private.
    friend class ThemedSlotsAPI<AfricaAPI>;
    AfricaAPI() = default;
    ~AfricaAPI() override;
};
