#pragma once
// A machine's parameter record: data only, what sets one machine apart from the next. A machine
// scene is a small subclass over the base plus its record; the record holds the machine's own
// values and leaves the rest at the defaults below.
#include <map>
#include <string>
#include <vector>

#include "classic_slots/WheelImageData.h"

struct SlotsTheme {
    int gameId = 0;
    // The theme word: the machine's art folder and the prefix of its frame names.
    std::string word;
    // The word of the machine server's requests ("<gameUrl>/app/<requestWord>.spin").
    std::string requestWord;
    int reels = 5;
    int rows = 3;
    int lines = 0;
    // Atlases of the machine's downloaded art, without ".plist" / ".pvr.ccz", under its folder.
    std::vector<std::string> atlases;
    // Symbol id to its picture on the reels.
    std::map<int, WheelImageData> symbols;

    // "<word>_<stem>.png": frame("item_bg") of "africa" is "africa_item_bg.png".
    std::string frame(const std::string& stem) const { return word + "_" + stem + ".png"; }
};
