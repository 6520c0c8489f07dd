/*
 * Gives the loading scene's destructor its one out-of-line definition.
 */
#include "classic_slots/knight/KnightLoadingScene.h"

KnightLoadingScene::~KnightLoadingScene() = default;
