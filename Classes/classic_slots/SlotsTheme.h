#pragma once
// A machine's parameter record: data only, what sets one machine apart from the next. A machine
// scene is a small subclass over the base plus its record; the record holds the machine's own
// values and leaves the rest at the defaults below.
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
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

    // The pay table: full-size page pictures "<word>_paytable_0.png" on, leafed through with two
    // arrows under them and closed with a back button between the arrows, over the machine's
    // background and page background and under its board frame; the files are in the theme word's
    // folder of the download root. Positions are in the 960x640 holder the pages are laid out on; the
    // defaults are those of the classic machines' template.
    struct Paytable {
        int pages = 5;
        eng::Vec2 pageBackground{480, 358};  // also the touch guard that covers it
        eng::Vec2 leftArrow{280, 165};
        eng::Vec2 rightArrow{680, 165};
        eng::Vec2 back{480, 165};
        eng::Vec2 page{480, 404};
        eng::Vec2 frame{480, 362};
    };
    Paytable paytable;

    // "<word>_<stem>.png": frame("item_bg") of "africa" is "africa_item_bg.png".
    std::string frame(const std::string& stem) const { return word + "_" + stem + ".png"; }
};
