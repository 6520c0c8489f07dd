/*
 * Ties the shared request template to Zeus's record; the private constructor and destructor leave
 * making and destroying to that template.
 */
#pragma once
// Zeus's spin and history requests.
#include "classic_slots/ThemedSlotsAPI.h"
#include "classic_slots/zeus/ZeusTheme.h"

class ZeusAPI final : public ThemedSlotsAPI<ZeusAPI> {
public:
    static const SlotsTheme& theme() { return ZeusTheme::get(); }

private:
    friend class ThemedSlotsAPI<ZeusAPI>;
    ZeusAPI() = default;
    ~ZeusAPI() override;
};
