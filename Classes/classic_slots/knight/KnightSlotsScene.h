#pragma once
// The Knight machine: the classic template on Knight's record, with held reels. The server may
// hold reels (numbered from 1) under long wilds: each held reel is covered by one picture over its
// middle cell, which stays while the reels roll, is drawn anew from the latest answer once they
// have landed, lifts as one piece on a winning line and goes when the free spins end. Reels land
// without a landing animation; only a scatter on the first reel, or one there with a wild or scatter
// on the second, holds the next reel.
#include <vector>

#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/SlotsSceneData.h"

class KnightSlotsScene final : public ClassicMachineScene {
public:
    using ClassicMachineScene::init;

    // A plain scene holding a new machine layer; autoreleased, null on failure. The loading scene
    // opens it on the history with the reels it holds, the double-up game with none.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info,
                                           const std::vector<int>& holdColumns);
    [[nodiscard]] static KnightSlotsScene* create(const SlotsSceneData& data, const GameInfo& info,
                                                  const std::vector<int>& holdColumns);

    void onWheelStoped(eng::Ref* index) override;

    const std::vector<int>& getHoldColumns() const { return m_holdColumns; }
    // The long wilds on the landing layer, left to right as drawn.
    std::vector<eng::Sprite*> longWilds() const;

protected:
    ClassicSlotsBasicAPI* createSpinAPI(int bet) override;
    ThemedPaytableLayer* createPaytableLayer() override;
    void onSpinAnswer(ClassicSlotsBasicAPI* answer) override;
    void addOverlayLayers() override;
    // The long wilds stay over the rolling reels.
    void clearLandingForSpin() override {}
    void animLineCell(size_t reel, int row, int id, float dx) override;
    void markFreeSpinCell(size_t reel, int row) override;
    void showNormal() override;
    // The banners and flips are plain layers of the scene, over the long wilds; the first replaces
    // the flip layer the scene was built with.
    void addFlipLayer(eng::Layer* flip, int z) override;

public:
    // The free-spin board as it stands, with the long wilds over it.
    eng::Node* createEnterNormalSnapShot(const eng::Color3B& colour) override;

private:
    KnightSlotsScene();
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info,
                            const std::vector<int>& holdColumns);

    // The long wild of held reel `reel` (from 1): a new sprite over its middle cell, or null for a
    // number that names no reel.
    eng::Sprite* longWildOver(int reel) const;
    // The landing layer shows one long wild per held reel, and nothing else.
    void drawLongWilds();
    bool holdsSymbol(size_t reel, int id) const;

    std::vector<int> m_holdColumns;
    // The flip layer the scene starts with, empty until free spins come.
    eng::RefPtr<eng::Layer> m_firstFlipLayer;
};
