/*
 * Stores the game information and the opening records before the base init runs, then adds the
 * frames of the theme's atlases, which unloadResource removes by the same list.
 */
#include "classic_slots/template/ThemedSlotsScene.h"

void ThemedSlotsScene::preLoadingResources() {
    for (const std::string& atlas : m_theme.atlases) addFrames(getResPath(atlas));
}

void ThemedSlotsScene::unloadResource() {
    for (const std::string& atlas : m_theme.atlases) removeFrames(getResPath(atlas));
}

bool ThemedSlotsScene::initForMachine(const GameInfo& info, const std::vector<SpinData>& history) {
    m_gameInfo = info;
    m_spinState.records = history;
    if (!BasicSlotsScene::init()) return false;
    preLoadingResources();
    return true;
}
