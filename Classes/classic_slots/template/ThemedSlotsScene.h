#pragma once
// A machine scene that takes what its parameter record holds: the lines, the symbol pictures and
// the atlases of its downloaded art (loaded before the board is built, dropped when the scene
// leaves the stage). A machine derives from it with its record and overrides only its departures.
#include "classic_slots/template/BasicSlotsScene.h"
#include "classic_slots/records/SlotsTheme.h"

class ThemedSlotsScene : public BasicSlotsScene {
public:
    using BasicSlotsScene::init;

    const SlotsTheme& theme() const { return m_theme; }

    int getLinesCount() override { return m_theme.lines; }
    void preLoadingResources() override;
    void unloadResource() override;

protected:
    explicit ThemedSlotsScene(const SlotsTheme& theme) : m_theme(theme) { m_itemMap = theme.symbols; }

    // The base scene for this machine record, opening on the history's records; the machine's art
    // is loaded first.
    [[nodiscard]] bool initForMachine(const GameInfo& info, const std::vector<SpinData>& history);

private:
    const SlotsTheme& m_theme;
};
