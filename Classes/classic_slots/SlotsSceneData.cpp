/*
 * Gives the scene-data record the plain member-by-member construction, copying and destruction, so
 * a copy holds its own vectors.
 */
#include "classic_slots/SlotsSceneData.h"

#include "classic_slots/ClassicSlotsBasicAPI.h"

SlotsSceneData::SlotsSceneData() = default;
SlotsSceneData::SlotsSceneData(const SlotsSceneData& other) = default;
SlotsSceneData& SlotsSceneData::operator=(const SlotsSceneData& other) = default;
SlotsSceneData::~SlotsSceneData() = default;
