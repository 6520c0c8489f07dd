#pragma once
// Wolf's three pools, mini, major and mega, as a part of its scene: their displays above the reels
// (the coins, and the count towards the maximum), the scene's copy of the pools the server keeps,
// and the collection event. After a spin whose last record holds collection symbols the symbols
// light up, coins fly from each to the three displays, the displays take the answer's values and
// every pool won is paid out in its own jackpot overlay, mini, then major, then mega, each once the
// one before was collected. The double-up data holder keeps the pools as each answer brought them.
#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "classic_slots/records/Collection3MInfo.h"
#include "classic_slots/template/ScenePart.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng

class WolfPools final : public ScenePart {
public:
    // The jackpot overlay's kinds and seconds.
    static constexpr int kMiniKind = 1;
    static constexpr int kMajorKind = 5;
    static constexpr int kMegaKind = 6;
    static constexpr float kJackpotSeconds = 5.0f;

    enum Pool { Major, Mega, Mini, kPools };

    explicit WolfPools(Host& host);
    ~WolfPools() override;

    // The pools an answer brought (the hand-over's, or a spin's): the scene's copy and the double-up
    // data holder's. The displays keep what they show until the event refreshes them.
    void take(const Collection3MInfo& pools);
    const Collection3MInfo& pools() const { return m_pools; }

    [[nodiscard]] bool boardBuilt(const SlotsSceneData& handOver) override;
    // The event, after the advert counter: with collection symbols in the last record, their lights
    // and coins, then the won pools one after the other; without, the displays refreshed at once.
    void checkCollection(const StepChain::Next& next) override;
    void onExit() override;

    void selectCollectionAnim();
    void showCollectionAnim();
    void collectionAnimEnd();
    // The overlay was collected: the next won pool, else the chain goes on.
    void onCollectionOver();

    // What the displays show.
    std::string poolText(Pool pool) const;
    std::string countText(Pool pool) const;
    eng::Sprite* background(Pool pool) const;

private:
    struct Display {
        eng::RefPtr<eng::Sprite> background;
        eng::RefPtr<eng::TextLabel> pool;
        eng::RefPtr<eng::TextLabel> count;
    };

    void refresh();
    void show(Pool pool);
    // Pays the first won pool from `from` on in the order mini, major, mega; false when none is won.
    bool payFrom(int from);

    Collection3MInfo m_pools;
    Display m_displays[kPools];
    StepChain::Next m_next;
};
