#pragma once
// The Africa machine: the classic template on Africa's record.
#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/SlotsSceneData.h"

class AfricaSlotsScene final : public ClassicMachineScene {
public:
    // A plain scene holding a new machine layer; autoreleased, null on failure. The loading scene
    // opens it on the history, the double-up game on its way back with the amount won.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] static AfricaSlotsScene* create(const SlotsSceneData& data, const GameInfo& info);

protected:
    ClassicSlotsBasicAPI* createSpinAPI(int bet) override;
    ThemedPaytableLayer* createPaytableLayer() override;

private:
    AfricaSlotsScene();
};
