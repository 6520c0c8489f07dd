/*
 * Holds Aladdin's identity as compile-time constants: the list of its art files and the record
 * that points to that list beside the game id and the words.
 */
#pragma once
// Aladdin's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// An .anim or atlas .plist is listed together with the .pvr.ccz of the same name, so a sheet is
// added or dropped as a pair.
inline constexpr const char* kAladdinFiles[] = {
    "bg.jpg",
    "aladdin_collection_anim.plist",
    "aladdin_collection_anim.pvr.ccz",
    "aladdin_collection_ticket_anim.plist",
    "aladdin_collection_ticket_anim.pvr.ccz",
    "aladdin_collection.plist",
    "aladdin_collection.pvr.ccz",
    "aladdin_item_9_anim.plist",
    "aladdin_item_9_anim.pvr.ccz",
    "aladdin_item_10_anim.plist",
    "aladdin_item_10_anim.pvr.ccz",
    "aladdin_item_lord_anim.plist",
    "aladdin_item_lord_anim.pvr.ccz",
    "aladdin_item_scatter_anim.plist",
    "aladdin_item_scatter_anim.pvr.ccz",
    "aladdin_lord_appear_anim.plist",
    "aladdin_lord_appear_anim.pvr.ccz",
    "aladdin_lord_bg_anim.plist",
    "aladdin_lord_bg_anim.pvr.ccz",
    "aladdin_lord_light_anim.plist",
    "aladdin_lord_light_anim.pvr.ccz",
    "aladdin_paytable_0.png",
    "aladdin_paytable_1.png",
    "aladdin_paytable_2.png",
    "aladdin_paytable_3.png",
    "aladdin_paytable_bg.png",
    "aladdin_paytable_button_arrow.png",
    "aladdin_paytable_button_back.png",
    "aladdin_pot_anim.plist",
    "aladdin_pot_anim.pvr.ccz",
    "aladdin_select_anim.plist",
    "aladdin_select_anim.pvr.ccz",
    "aladdin_select_column_anim.plist",
    "aladdin_select_column_anim.pvr.ccz",
    "aladdin.plist",
    "aladdin.pvr.ccz",
    "frame.png",
    "lightning_left.png",
    "lightning_right.png",
    "pay_pan.png",
};

// The record takes the list as a pointer and a length; std::size counts the array itself, so a
// file added above needs no number changed here.
inline constexpr MachineIdentity kAladdinIdentity{1, "aladdin", "aladdin", kAladdinFiles,
                                                  std::size(kAladdinFiles)};
