#pragma once
// The China machine: the classic template on China's record with the ticket-collection event. Its
// reels 1 to 4 stop together: reel 0 first, the four as it lands, reel 5 as reel 4 lands, with no
// suspense pause for scatters; the stop button and the quick stops hurry the four, once a spin. A
// landing scatter animates under the answer's marks and leaves its cell shown, and so do the
// scatters that won free spins.
#include <vector>

#include "classic_slots/china/ChinaTheme.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

using ChinaAPI = ThemedSlotsAPI<ChinaTheme>;

class ChinaSlotsScene final : public ClassicMachine<ChinaSlotsScene, ChinaAPI> {
public:
    // Reels 1 to 4 have been told to stop in this spin.
    bool middleReelsStopping() const { return m_middleReelsStopping; }

protected:
    void stopAfterLanding(size_t n, float delay) override;
    void hurryWheels(float step) override;
    void markFreeSpinCell(size_t reel, int row) override;
    void showScatterMark(const eng::Vec2& point) override;
    // The flips' snapshots draw each cell's background with its symbol, and no backdrop under them.
    std::vector<BackdropCell> snapShotBackdrop() const override { return {}; }
    // The template's banners, the count won logged first.
    void showWinFreeSpin() override;
    void showWinMoreFreeSpin() override;

private:
    friend class eng::Creation;
    ChinaSlotsScene();

    // Reels 1 to 4 told to stop on the first record, each `delay` later; once a spin.
    void stopMiddleReels(float delay);
    void logFreeSpinsWon() const;

    bool m_middleReelsStopping = false;
};

// The loading scene the lobby opens for game id 10, and the pay table: the template's.
using ChinaLoadingScene = ThemedLoadingScene<ChinaSlotsScene>;
using ChinaPaytableLayer = ThemedPaytableLayer;
using ChinaCollectionDialog = MachineCollectionDialog<ChinaTheme>;
