#pragma once
// The Elven machine: the classic template on Elven's record. Its own rules: a reel about to stop
// on a scatter asks for a haptic pulse; a landed scatter plays over its cell once (never twice on
// the same cell); the reels stay as they are when the last one lands; free spins are won with the
// scatters playing on their cells, the board turns without changing a picture, and every cell of a
// line in free spins carries the triple mark of its record.
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/elven/ElvenTheme.h"

using ElvenAPI = ThemedSlotsAPI<ElvenTheme>;

class ElvenSlotsScene final : public ClassicMachine<ElvenSlotsScene, ElvenAPI> {
public:
    void onWheelWillStop(eng::Ref* notice) override;
    void animLine(size_t index) override;
    void flip2FreeSpin() override;
    void flip2Normal() override;

protected:
    void showScatterMark(const eng::Vec2& point) override;

private:
    friend class eng::Creation;
    ElvenSlotsScene();
};

// The loading scene the lobby opens for game id 3, and the pay table: the template's.
using ElvenLoadingScene = ThemedLoadingScene<ElvenSlotsScene>;
using ElvenPaytableLayer = ThemedPaytableLayer;
using ElvenCollectionDialog = MachineCollectionDialog<ElvenTheme>;
