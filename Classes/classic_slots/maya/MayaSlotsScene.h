#pragma once
// The Maya machine: the cascade machines' scene on Maya's record, with a scatter whose wins bring
// free spins and the ticket-collection event. Its ladder is four badge pairs on the board frame, a
// lit and an unlit picture each; the first is lit as a spin starts and each cascade step lights the
// next (the last one again past the fourth). A lifted symbol shrinks away under a glowing copy while
// the lit badge blinks. In free spins the badges show three times their values, counted up on the way
// in and down on the way out.
#include <vector>

#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/maya/MayaTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/CascadeMachineScene.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class Sprite;
}

using MayaAPI = ThemedSlotsAPI<MayaTheme>;

class MayaSlotsScene final : public ClassicMachine<MayaSlotsScene, MayaAPI, CascadeMachineScene> {
public:
    // The badge pairs, left to right: their lit and unlit pictures.
    const std::vector<eng::Sprite*>& getLitBadges() const { return m_lit; }
    const std::vector<eng::Sprite*>& getUnlitBadges() const { return m_unlit; }
    // The select frame plays its frames four times over a cell, then goes.
    void showSelectFrame(const eng::Vec2& point) override;

protected:
    void resetLadder() override;
    void liftedSymbol(eng::Sprite* copy, int id, int step) override;
    void highlightStarted(int step) override;
    void showBadgeLit(int badge) override;
    void dressSnapShot(eng::Layer* dressing, const eng::Color3B& colour) override;
    void freeSpinsEntered() override;
    void normalPlayEntered() override;
    // Normal play comes back to the board of the spin that won the free spins.
    const SpinData& returnRecord() const override;

private:
    friend class eng::Creation;
    MayaSlotsScene();

    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    // Every pair shows its value of one mode, or counts from one mode's values to the other's in 1 s.
    void showValues(bool freeSpins);
    void countValues(bool intoFreeSpins);

    std::vector<eng::Sprite*> m_lit;    // children of the board frame
    std::vector<eng::Sprite*> m_unlit;  // children of the board frame
};

// The loading scene the lobby opens for game id 13, the pay table and the event's dialogs.
using MayaLoadingScene = ThemedLoadingScene<MayaSlotsScene>;
using MayaPaytableLayer = ThemedPaytableLayer;
using MayaCollectionDialog = MachineCollectionDialog<MayaTheme>;
