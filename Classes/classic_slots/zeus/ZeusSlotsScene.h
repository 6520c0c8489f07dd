#pragma once
// The Zeus machine: the classic template on Zeus's record. Its reels roll on strips of their own;
// a landing scatter animates wherever the board shows one, while the suspense and the stop sounds
// count the scatters the answer marks; when an answer holds two records or more, the first wild of
// each reel marked in the first record grows over its reel before the board turns to the last.
#include <vector>

#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/SlotsSceneData.h"

class ZeusSlotsScene final : public ClassicMachineScene {
public:
    // The landing layer's tag of the scatter animation on reel `reel`, row `row`.
    static int landingTag(size_t reel, int row) { return static_cast<int>(reel) * 100 + row; }

    // A plain scene holding a new machine layer; autoreleased, null on failure. The loading scene
    // opens it on the history, the double-up game on its way back with the amount won.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] static ZeusSlotsScene* create(const SlotsSceneData& data, const GameInfo& info);

    void onWheelStoped(eng::Ref* index) override;

protected:
    ClassicSlotsBasicAPI* createSpinAPI(int bet) override;
    ThemedPaytableLayer* createPaytableLayer() override;
    void showWinFreeSpin() override;
    void showWinMoreFreeSpin() override;

private:
    ZeusSlotsScene();

    // The chain's step after the landing: with two records or more the wilds grow, and a second
    // later the board turns to the last record, grown wilds and all, before any win shows.
    void wildGrowth(const StepChain::Next& next);
    // The first wild of each reel the first record marks grows over its reel; true when one grew.
    bool growWilds();
};
