/*
 * Gives the loading scene's destructor its single definition, outside the header.
 */
#include "classic_slots/zeus/ZeusLoadingScene.h"

ZeusLoadingScene::~ZeusLoadingScene() = default;
