// The template machine's free spins: the award banners, the flip of the board into free spins and
// the summary and flip back out of them.
#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/MachineSceneActions.h"

using namespace machine_scene;

void ClassicMachineScene::showWinFreeSpin() {
    startAnimLine();
}

void ClassicMachineScene::showWinMoreFreeSpin() {
    startAnimLine();
}

void ClassicMachineScene::showNormal() {
    m_status = StatusNormal;
    showSpin();
    unlockSpin(0);
}

void ClassicMachineScene::flip2FreeSpin() {}
void ClassicMachineScene::flip2FreeSpinHalf() {}
void ClassicMachineScene::flip2FreeSpinEnd() {}
void ClassicMachineScene::flip2Normal() {}
void ClassicMachineScene::flip2NormalHalf() {}
void ClassicMachineScene::flip2NormalEnd() {}

eng::Node* ClassicMachineScene::createEnterFreeSpinSnapShot(const eng::Color3B&) {
    return nullptr;
}
eng::Node* ClassicMachineScene::createEnterNormalSnapShot(const eng::Color3B&) {
    return nullptr;
}
eng::Node* ClassicMachineScene::createShowNormalSnapShot(const eng::Color3B&) {
    return nullptr;
}
eng::Node* ClassicMachineScene::createShowFreeSpinSnapShot(const eng::Color3B&) {
    return nullptr;
}
