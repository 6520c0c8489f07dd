#pragma once
// The Brazil machine: the classic template on Brazil's record, whose five reels of 4, 4, 6, 6 and 6
// rows stand on seven wheels (the two left reels cut into an upper and a lower wheel). An answer may
// name big reels (3 to 5, counted from 1) that turn wild once the wheels have landed: a long wild
// grows over each before its cells are rewritten in the last record. In free spins the answer's held
// cells are pinned over the rolling wheels; when free spins are won they pulse, and the first
// free-spin board keeps them in place.
#include <functional>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/brazil/BrazilAPI.h"
#include "classic_slots/brazil/BrazilTheme.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class Sprite;
}  // namespace eng

class BrazilSlotsScene final : public ClassicMachine<BrazilSlotsScene, BrazilAPI> {
public:
    using ClassicMachineScene::init;

    // The scatters of whole reels count: a wheel counts those of the reels up to the last it stands
    // beside (reel 0 for the upper wheels, reel 1 for the lower ones, its own for a big reel).
    void onWheelStoped(eng::Ref* notice) override;
    // With one record, the auto-spin button stops the wheels one after the other as the stop button.
    void onAutoSpin() override;

    // Reel `reel` (an eng::Integer, counted from 1; 3 to 5) of the last record turns wholly into its
    // wild, and its wheel shows it; any other number changes nothing.
    void resetWilds(eng::Ref* reel);

    // --- what the tests read
    eng::Layer* getHoldLayer() const { return m_holdLayer.get(); }
    eng::Sprite* getLogo() const { return m_logo.get(); }
    const std::vector<int>& getAllWildColumns() const { return m_allWildColumns; }
    const std::vector<std::vector<int> >& getHolds() const { return m_holds; }

protected:
    // Spin answers only: the history and a hand-over leave no wild reels and no held cells.
    void onAnswerTaken(const BrazilAPI& answer) override;
    int heldOnFreeSpinEntry(size_t reel, int row) const override;

private:
    friend class eng::Creation;
    BrazilSlotsScene();
    // The template's set-up, then the hold layer and the logo.
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);

    // In free spins, each held cell is pinned on its cell over the rolling wheels.
    void pinHolds();
    // The long wilds of the wild reels once every wheel stands.
    WildGrowth wildGrowth();
    // Free spins won: each held cell pulses on its cell under a select frame.
    void pulseHolds();
    // The held symbol's picture; null for an id the image map lacks.
    eng::Sprite* heldSymbol(int id) const;
    // Each held cell the board has, with a new picture of its symbol (cells of symbols without one
    // are left out).
    void forEachHeldCell(const std::function<void(size_t, int, eng::Sprite*)>& place) const;
    int priorityOf(int id) const;

    eng::RefPtr<eng::Layer> m_holdLayer;
    eng::RefPtr<eng::Sprite> m_logo;
    std::vector<int> m_allWildColumns;
    std::vector<std::vector<int> > m_holds;
    // Answers handed over while the scene is set up are not taken.
    bool m_built = false;
};

// The loading scene the lobby opens for game id 11, and the pay table: the template's.
using BrazilLoadingScene = ThemedLoadingScene<BrazilSlotsScene>;
using BrazilPaytableLayer = ThemedPaytableLayer;
using BrazilCollectionDialog = MachineCollectionDialog<BrazilTheme>;
