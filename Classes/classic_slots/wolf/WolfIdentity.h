/*
 * Ties the machine's id and words to the list of art files it needs, all as compile-time constants
 * that any including file can share without a second definition.
 */
#pragma once
// Wolf's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// A .plist describes the frames cut from the .pvr.ccz texture of the same stem, so the two entries
// belong together.
inline constexpr const char* kWolfFiles[] = {
    "bg_free.png",
    "bg.png",
    "collection3m_win_anim.plist",
    "collection3m_win_anim.pvr.ccz",
    "frame.png",
    "pay_pan.png",
    "wolf_collection_anim.plist",
    "wolf_collection_anim.pvr.ccz",
    "wolf_collection.plist",
    "wolf_collection.pvr.ccz",
    "wolf_item_8_anim.plist",
    "wolf_item_8_anim.pvr.ccz",
    "wolf_item_9_anim.plist",
    "wolf_item_9_anim.pvr.ccz",
    "wolf_item_scatter_anim.plist",
    "wolf_item_scatter_anim.pvr.ccz",
    "wolf_item_wild_anim.plist",
    "wolf_item_wild_anim.pvr.ccz",
    "wolf_paytable_0.png",
    "wolf_paytable_1.png",
    "wolf_paytable_2.png",
    "wolf_paytable_3.png",
    "wolf_paytable_bg.png",
    "wolf_paytable_button_arrow.png",
    "wolf_paytable_button_back.png",
    "wolf_scatter_select.plist",
    "wolf_scatter_select.pvr.ccz",
    "wolf_select_column_anim.plist",
    "wolf_select_column_anim.pvr.ccz",
    "wolf_twins_anim.plist",
    "wolf_twins_anim.pvr.ccz",
    "wolf.plist",
    "wolf.pvr.ccz",
};

// The file count is taken from the array itself, so a file added to the list is counted without
// another edit here.
inline constexpr MachineIdentity kWolfIdentity{14, "wolf", "wolf", kWolfFiles, std::size(kWolfFiles)};
