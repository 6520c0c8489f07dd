#pragma once
// The ThanksGiving machine: the classic template on ThanksGiving's record, without the
// ticket-collection event. The reels land on the first record; once they stand, every mystery
// symbol of the first record opens for a second while the reels beneath already show the last
// record, whose result the chain then shows. A spin outside free spins loops a spin-background
// effect until the last reel lands. Every quick stop lands the rolling reels at once. The winning
// cells rise over their shadows all together, a six-of-a-kind line the same way with its wild on
// top.
#include <cstddef>

#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/thanksgiving/ThanksGivingTheme.h"

using ThanksGivingAPI = ThemedSlotsAPI<ThanksGivingTheme>;

class ThanksGivingSlotsScene final : public ClassicMachine<ThanksGivingSlotsScene, ThanksGivingAPI> {
public:
    // A mystery cell's opening: 19 frames in one second, after which the chain goes on.
    static constexpr int kSurpriseFrames = 19;
    static constexpr float kSurpriseSeconds = 1.0f;
    // How long the winning cells show before they are built again.
    static constexpr float kChooseSeconds = 2.0f;

    void onExit() override;

    // The chain's "mystery" step: each cell of the first record inside its "choose" shape, its matrix
    // and the board that holds the mystery symbol opens; beneath the openings the reels inside the
    // last record's "choose" shape take the last record at once, and `next` follows a second later.
    // Without a mystery symbol `next` runs at once and the reels keep the first record.
    void checkSurprise(const StepChain::Next& next);
    void playSurpriseAnimation(int row, int reel);
    // Every cell the last record's "choose" marks rises over its shadow; built again every 2 s while
    // the spin won, in normal play.
    void showChoose() override;
    // The line's cells rise as the winning cells do, with no loops and no tip, the wild over the rest.
    void animLine(size_t index) override;
    void showSelectFrame(const eng::Vec2& point) override;

    // The spin-background effect playing; 0 when none is.
    unsigned int spinBgId() const { return m_spinBgId; }

protected:
    // Every rolling reel lands at once, whichever button hurries them.
    void hurryWheels(float step) override;

private:
    friend class eng::Creation;
    ThanksGivingSlotsScene();

    // The chain's "lines" step: the buttons and the lines-animating flag as the template sets them
    // for its lines, then the winning cells.
    void presentWin();
    void stopSpinBg();
    // The cell on `reel` at `row`, showing `id`, lifted with its reel's sway; a symbol with a loop of
    // its own keeps a still copy under the lift and plays the loop on it.
    void liftChosenCell(size_t reel, int row, int id);
    // The cell background of the mode the board is in.
    std::string cellFrame() const;

    unsigned int m_spinBgId = 0;
};

// The loading scene the lobby opens for game id 19, and the pay table: the template's.
using ThanksGivingLoadingScene = ThemedLoadingScene<ThanksGivingSlotsScene>;
using ThanksGivingPaytableLayer = ThemedPaytableLayer;
