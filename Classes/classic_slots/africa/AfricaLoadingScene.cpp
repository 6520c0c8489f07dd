/*
 * Keeps the loading scene's virtual destructor out of line, in one translation unit.
 */
#include "classic_slots/africa/AfricaLoadingScene.h"

AfricaLoadingScene::~AfricaLoadingScene() = default;
