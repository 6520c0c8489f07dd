/*
 * Compile-time identity for Witch, game id 9: WitchTheme::get builds its record from it and the
 * machine table's row carries it, so both read the same words and files.
 */
#pragma once
// Witch's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// A .plist and the .pvr.ccz of the same name are one sprite sheet, frame list and texture, so add
// or drop them together.
inline constexpr const char* kWitchFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame.png",
    "pay_pan.png",
    "witch_collection_anim.plist",
    "witch_collection_anim.pvr.ccz",
    "witch_collection_ticket_anim.plist",
    "witch_collection_ticket_anim.pvr.ccz",
    "witch_collection.plist",
    "witch_collection.pvr.ccz",
    "witch_item_scatter_anim.plist",
    "witch_item_scatter_anim.pvr.ccz",
    "witch_item_wild_anim.plist",
    "witch_item_wild_anim.pvr.ccz",
    "witch_item_wild_double_long_anim.plist",
    "witch_item_wild_double_long_anim.pvr.ccz",
    "witch_item_wild_long_anim.plist",
    "witch_item_wild_long_anim.pvr.ccz",
    "witch_item_wild_sticky_long_anim.plist",
    "witch_item_wild_sticky_long_anim.pvr.ccz",
    "witch_paytable_0.png",
    "witch_paytable_1.png",
    "witch_paytable_2.png",
    "witch_paytable_3.png",
    "witch_paytable_4.png",
    "witch_paytable_5.png",
    "witch_paytable_6.png",
    "witch_paytable_bg.png",
    "witch_paytable_button_arrow.png",
    "witch_paytable_button_back.png",
    "witch_scatter_select_anim.plist",
    "witch_scatter_select_anim.pvr.ccz",
    "witch_select_column_anim.plist",
    "witch_select_column_anim.pvr.ccz",
    "witch.plist",
    "witch.pvr.ccz",
};

// std::size takes the count from the array itself, so a file added above is counted without
// touching this line.
inline constexpr MachineIdentity kWitchIdentity{9, "witch", "witch", kWitchFiles, std::size(kWitchFiles)};
