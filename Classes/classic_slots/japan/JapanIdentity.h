/*
 * Holds Japan's compile-time identity record, built from a game id, two words and a list of art
 * file names.
 */
#pragma once
// Japan's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Names carry no folder. A new art file needs only its line here, as the identity takes its count
// from the array.
inline constexpr const char* kJapanFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame_free.png",
    "frame.png",
    "japan_item_geisha_anim.plist",
    "japan_item_geisha_anim.pvr.ccz",
    "japan_item_house_anim.plist",
    "japan_item_house_anim.pvr.ccz",
    "japan_item_ninja_anim.plist",
    "japan_item_ninja_anim.pvr.ccz",
    "japan_item_scatter_anim.plist",
    "japan_item_scatter_anim.pvr.ccz",
    "japan_item_wild_anim.plist",
    "japan_item_wild_anim.pvr.ccz",
    "japan_paytable_0.png",
    "japan_paytable_1.png",
    "japan_paytable_2.png",
    "japan_paytable_bg.png",
    "japan_paytable_button_arrow.png",
    "japan_paytable_button_back.png",
    "japan_select_anim.plist",
    "japan_select_anim.pvr.ccz",
    "japan.plist",
    "japan.pvr.ccz",
    "pay_pan.png",
    "sakura.plist",
    "sakura.png",
};

// `JapanTheme::kGameId` is read from the 16 here, so the id is changed in this one place.
inline constexpr MachineIdentity kJapanIdentity{16, "japan", "japan", kJapanFiles, std::size(kJapanFiles)};
