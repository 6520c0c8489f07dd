#pragma once
// The Cowboy machine: the cascade machines' scene on Cowboy's record, with the ticket-collection
// event in two swinging panels. Its ladder is eight badges over the reels, lit one a cascade step
// (the last one again past the eighth), the last five marked with free-spin counts; a lifted symbol
// turns into a badge and flies to the badge its step lights, to one of five badge-move sounds.
#include <vector>

#include "classic_slots/cowboy/CowboyTheme.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/CascadeMachineScene.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class Sprite;
}

using CowboyAPI = ThemedSlotsAPI<CowboyTheme>;

class CowboySlotsScene final : public ClassicMachine<CowboySlotsScene, CowboyAPI, CascadeMachineScene> {
public:
    // The ladder, left to right.
    const std::vector<eng::Sprite*>& getBadges() const { return m_badges; }
    // The select frame plays its frames four times over a cell, then goes.
    void showSelectFrame(const eng::Vec2& point) override;

protected:
    void resetLadder() override;
    void liftedSymbol(eng::Sprite* copy, int id, int step) override;
    void playMoveBadgeSound() override;
    void showBadgeLit(int badge) override;
    bool freeSpinButtonContinues() const override;
    void dressSnapShot(eng::Layer* dressing, const eng::Color3B& colour) override;

private:
    friend class eng::Creation;
    CowboySlotsScene();

    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);

    std::vector<eng::Sprite*> m_badges;  // children of the reel layer
};

// The loading scene the lobby opens for game id 2, the pay table and the event's dialogs.
using CowboyLoadingScene = ThemedLoadingScene<CowboySlotsScene>;
using CowboyPaytableLayer = ThemedPaytableLayer;
using CowboyCollectionDialog = MachineCollectionDialog<CowboyTheme>;
