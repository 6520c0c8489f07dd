/*
 * Ties the shared request template to Egypt's record, which theme() hands over.
 */
#pragma once
// Egypt's spin and history requests.
#include "classic_slots/ThemedSlotsAPI.h"
#include "classic_slots/egypt/EgyptTheme.h"

class EgyptAPI final : public ThemedSlotsAPI<EgyptAPI> {
public:
    static const SlotsTheme& theme() { return EgyptTheme::get(); }

private:
    // The constructor and destructor are private, so the base needs friendship to use them.
    friend class ThemedSlotsAPI<EgyptAPI>;
    EgyptAPI() = default;
    ~EgyptAPI() override;
};
