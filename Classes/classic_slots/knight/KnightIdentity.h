/*
 * Compile-time constants: an array of file names and the identity record that refers to it. Being
 * inline, they can be included by many sources and still have one definition.
 */
#pragma once
// Knight's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Every .plist here is paired with the .pvr.ccz of the same stem, so add or remove the two
// together.
inline constexpr const char* kKnightFiles[] = {
    "bg.png",
    "frame.png",
    "knight_collection_anim.plist",
    "knight_collection_anim.pvr.ccz",
    "knight_collection_ticket_anim.plist",
    "knight_collection_ticket_anim.pvr.ccz",
    "knight_collection.plist",
    "knight_collection.pvr.ccz",
    "knight_item_8_anim.plist",
    "knight_item_8_anim.pvr.ccz",
    "knight_item_long_wild_anim.plist",
    "knight_item_long_wild_anim.pvr.ccz",
    "knight_item_wild_anim.plist",
    "knight_item_wild_anim.pvr.ccz",
    "knight_paytable_0.png",
    "knight_paytable_1.png",
    "knight_paytable_2.png",
    "knight_paytable_3.png",
    "knight_paytable_bg.png",
    "knight_paytable_button_arrow.png",
    "knight_paytable_button_back.png",
    "knight_scatter_select_anim.plist",
    "knight_scatter_select_anim.pvr.ccz",
    "knight_select_column_anim.plist",
    "knight_select_column_anim.pvr.ccz",
    "knight.plist",
    "knight.pvr.ccz",
    "pay_pan.png",
};

// std::size takes the count from the array itself, so a changed list needs no edit here.
inline constexpr MachineIdentity kKnightIdentity{6, "knight", "knight", kKnightFiles,
                                                 std::size(kKnightFiles)};
