#pragma once
// The Elven machine: the classic template on Elven's record. Its own rules: a reel about to stop
// on a scatter asks for a haptic pulse; a landed scatter plays over its cell once (never twice on
// the same cell); the reels stay as they are when the last one lands; free spins are won with the
// scatters playing on their cells, the board turns without changing a picture, and every cell of a
// line in free spins carries the triple mark.
#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/SlotsSceneData.h"

class ElvenSlotsScene final : public ClassicMachineScene {
public:
    // The landing layer's tag of a scatter playing on (reel, row): 100 x reel + row.
    static constexpr int kLandingTagStep = 100;

    // A plain scene holding a new machine layer; autoreleased, null on failure. The loading scene
    // opens it on the history, the double-up game on its way back with the amount won.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] static ElvenSlotsScene* create(const SlotsSceneData& data, const GameInfo& info);

    void onWheelWillStop(eng::Ref* index) override;
    void onWheelStoped(eng::Ref* index) override;
    void animLine(size_t index) override;
    void flip2FreeSpin() override;
    void flip2Normal() override;

protected:
    ClassicSlotsBasicAPI* createSpinAPI(int bet) override;
    ThemedPaytableLayer* createPaytableLayer() override;
    void decorateLineCell(eng::Node* holder) override;
    void showScatterMark(const eng::Vec2& point) override;

private:
    ElvenSlotsScene();
};
