// The template machine's ticket-collection event: the display with its countdown, the tickets
// flying to it and the event's dialogs, after a spin and when the machine opens.
#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/MachineSceneActions.h"

using namespace machine_scene;

void ClassicMachineScene::checkCollection() {
    showAppLovin();
    checkLevelUp();
}

void ClassicMachineScene::showCollection() {}
void ClassicMachineScene::dismissCollection() {}
void ClassicMachineScene::collectionTimeUpdate(float) {}
void ClassicMachineScene::selectCollectionAnim() {}
void ClassicMachineScene::showCollectionAnim() {}
void ClassicMachineScene::collectionAnimEnd() {}
void ClassicMachineScene::onStartCollection() {}
void ClassicMachineScene::onCollectionOver() {}
void ClassicMachineScene::onCollectionBuyTime() {}
void ClassicMachineScene::onCollectionBuyTimeCancel() {}
void ClassicMachineScene::showBuyTimeDialog() {}
void ClassicMachineScene::showTimeOverDialog() {}
void ClassicMachineScene::onHistoryCollectionBuyTime() {}
void ClassicMachineScene::onHistoryDismissCollection() {}
void ClassicMachineScene::collectionIntroAction() {}
