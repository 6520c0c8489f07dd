#pragma once
// The Knight machine: the classic template on Knight's record, with held reels. The server may
// hold reels (numbered from 1) under long wilds: each held reel is covered by one picture over its
// middle cell, which stays while the reels roll, is drawn anew from the latest answer once they
// have landed, lifts as one piece on a winning line and goes when the free spins end. Reels land
// without a landing animation; only a scatter on the first reel, or one there with a wild or scatter
// on the second, holds the next reel.
#include <vector>

#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/knight/KnightAPI.h"

class KnightSlotsScene final : public ClassicMachine<KnightSlotsScene, KnightAPI> {
public:
    using ClassicMachineScene::init;

    void onWheelStoped(eng::Ref* notice) override;

    const std::vector<int>& getHoldColumns() const { return m_holdColumns; }
    // The long wilds on the landing layer, left to right as drawn.
    std::vector<eng::Sprite*> longWilds() const;

protected:
    // The held reels of the answer the board stands on; the long wilds wait for the landing.
    void onAnswerTaken(const KnightAPI& answer) override { m_holdColumns = answer.holdColumns(); }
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
    friend class eng::Creation;
    KnightSlotsScene();
    // The template's set-up, then the long wilds of the held reels when free spins are pending.
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);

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

// The loading scene the lobby opens for game id 6, and the pay table: the template's.
using KnightLoadingScene = ThemedLoadingScene<KnightSlotsScene>;
using KnightPaytableLayer = ThemedPaytableLayer;
using KnightCollectionDialog = MachineCollectionDialog<KnightTheme>;
