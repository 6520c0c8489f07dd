#pragma once
// What a loading scene or the double-up game hands to a new machine scene.
#include <vector>

#include "classic_slots/CollectionInfo.h"
#include "classic_slots/SpinData.h"

class SlotsSceneData {
public:
    std::vector<SpinData> spinDatas;
    bool haveCollectionInfo = false;
    // Copied whether or not it is valid.
    CollectionInfo collectionInfo;
    // The win to show when the machine scene is built.
    int refreshWin = 0;
    std::vector<int> bigWins;
};
