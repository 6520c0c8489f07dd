/*
 * Holds the out-of-line definition of the loading scene's private virtual destructor.
 */
#include "classic_slots/egypt/EgyptLoadingScene.h"

EgyptLoadingScene::~EgyptLoadingScene() = default;
