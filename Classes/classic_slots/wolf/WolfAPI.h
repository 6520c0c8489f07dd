#pragma once
// Wolf's spin and history requests; besides the standard answer they read the twin flags for the
// next spin ("twins") and the three pools ("collection", never a ticket event).
#include <vector>

#include "classic_slots/records/Collection3MInfo.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/wolf/WolfTheme.h"

class WolfAPI final : public ThemedSlotsAPI<WolfTheme, WolfAPI> {
public:
    using ThemedSlotsAPI<WolfTheme, WolfAPI>::decode;

    // The standard decoding, then an "ok" answer's "twins" and "collection" when it has them. A
    // "twins" that is not a list of integers reads as an empty list: no twin reels.
    void decode(const Json::Value& answer) override;

    // The answer carried "twins", and its flags, one a reel (1 = twin).
    bool hasTwins() const { return m_hasTwins; }
    const std::vector<int>& twins() const { return m_twins; }
    // The answer carried "collection", and the pools it holds.
    bool hasPools() const { return m_hasPools; }
    const Collection3MInfo& pools() const { return m_pools; }

private:
    friend class ThemedSlotsAPI<WolfTheme, WolfAPI>;
    WolfAPI() = default;
    ~WolfAPI() override;

    bool m_hasTwins = false;
    std::vector<int> m_twins;
    bool m_hasPools = false;
    Collection3MInfo m_pools;
};
