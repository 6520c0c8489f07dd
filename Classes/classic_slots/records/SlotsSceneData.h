#pragma once
// What a loading scene or the double-up game hands to a new machine scene.
#include <cstdint>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/records/CollectionInfo.h"
#include "classic_slots/records/SpinData.h"

class ClassicSlotsBasicAPI;

class SlotsSceneData {
public:
    // Out of line, where the request class is complete.
    SlotsSceneData();
    SlotsSceneData(const SlotsSceneData& other);
    SlotsSceneData& operator=(const SlotsSceneData& other);
    ~SlotsSceneData();

    std::vector<SpinData> spinDatas;
    bool haveCollectionInfo = false;
    // Copied whether or not it is valid.
    CollectionInfo collectionInfo;
    // The win to show when the machine scene is built.
    std::int64_t refreshWin = 0;
    std::vector<int> bigWins;
    // The decoded answer the records came from (the history's, or the last spin the machine took
    // before the double-up game), whose keys of the machine's own the machine reads again as it is
    // built; empty when there is none.
    eng::RefPtr<ClassicSlotsBasicAPI> answer;
};
