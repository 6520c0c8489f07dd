#include "classic_slots/machine_table/MachineTable.h"

#include <iterator>

#include "classic_slots/DoubleScene.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "classic_slots/elven/ElvenSlotsScene.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "classic_slots/machine_table/MachinePlaceholderScene.h"
#include "classic_slots/machine_table/MachineResources.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"

namespace {

// In game-id order; a machine whose screens are not built yet opens the placeholder.
const MachineTable::Row kRows[] = {
    {1, &MachinePlaceholderScene::scene},                                          // Aladdin
    {2, &MachinePlaceholderScene::scene},                                          // Cowboy
    {3, &ElvenLoadingScene::scene, &ElvenTheme::get, &ElvenSlotsScene::scene},     // Elven
    {4, &ZeusLoadingScene::scene, &ZeusTheme::get, &ZeusSlotsScene::scene},        // Zeus
    {5, &EgyptLoadingScene::scene, &EgyptTheme::get, &EgyptSlotsScene::scene},     // Egypt
    {6, &KnightLoadingScene::scene, &KnightTheme::get, &KnightSlotsScene::scene},  // Knight
    {7, &AfricaLoadingScene::scene, &AfricaTheme::get, &AfricaSlotsScene::scene},  // Africa
    {8, &MachinePlaceholderScene::scene},                                          // Miner
    {9, &MachinePlaceholderScene::scene},                                          // Witch
    {10, &MachinePlaceholderScene::scene},                                         // China
    {11, &MachinePlaceholderScene::scene},                                         // Brazil
    {12, &MachinePlaceholderScene::scene},                                         // Ocean
    {13, &MachinePlaceholderScene::scene},                                         // Maya
    {14, &MachinePlaceholderScene::scene},                                         // Wolf
    {15, &MachinePlaceholderScene::scene},                                         // Pirate
    {16, &MachinePlaceholderScene::scene},                                         // Japan
    {17, &MachinePlaceholderScene::scene},                                         // Kingkong
    {18, &MachinePlaceholderScene::scene},                                         // Broadway
    {19, &MachinePlaceholderScene::scene},                                         // ThanksGiving
    {20, &MachinePlaceholderScene::scene},                                         // Christmas
};

static_assert(std::size(kRows) == MachineResources::kLastGameId - MachineResources::kFirstGameId + 1,
              "one row a built-in machine");

}  // namespace

bool MachineTable::isBuiltIn(int gameId) {
    return gameId >= MachineResources::kFirstGameId && gameId <= MachineResources::kLastGameId;
}

const MachineTable::Row* MachineTable::find(int gameId) {
    if (!isBuiltIn(gameId)) return nullptr;
    return &kRows[gameId - MachineResources::kFirstGameId];
}

eng::Scene* MachineTable::afterDouble(int gameId, const SlotsSceneData& data, const GameInfo& info) {
    const Row* row = find(gameId);
    if (!row || !row->machineScene) return nullptr;
    return row->machineScene(data, info);
}

void MachineTable::registerRoutes() {
    DoubleScene::setMachineRoute(&MachineTable::afterDouble);
}
