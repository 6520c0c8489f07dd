/*
 * Holds the out-of-line definition of the loading scene's private virtual destructor.
 */
#include "classic_slots/elven/ElvenLoadingScene.h"

ElvenLoadingScene::~ElvenLoadingScene() = default;
