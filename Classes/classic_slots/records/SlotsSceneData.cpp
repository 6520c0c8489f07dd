/*
 * Copies and destroys scene data member by member, here because the answer's RefPtr needs the
 * complete request class.
 */
#include "classic_slots/records/SlotsSceneData.h"

#include "classic_slots/records/ClassicSlotsBasicAPI.h"

SlotsSceneData::SlotsSceneData() = default;
SlotsSceneData::SlotsSceneData(const SlotsSceneData& other) = default;
SlotsSceneData& SlotsSceneData::operator=(const SlotsSceneData& other) = default;
SlotsSceneData::~SlotsSceneData() = default;
