/*
 * Constant data only: an array of file names and an identity record that points to it.
 */
#pragma once
// Maya's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Each atlas takes two neighbouring entries, the .plist and then its .pvr.ccz, and a new one
// should keep that order. The array is an inline variable, so all sources that include it share
// one array.
inline constexpr const char* kMayaFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame.png",
    "maya_collection_anim.plist",
    "maya_collection_anim.pvr.ccz",
    "maya_collection_ticket_anim.plist",
    "maya_collection_ticket_anim.pvr.ccz",
    "maya_collection.plist",
    "maya_collection.pvr.ccz",
    "maya_item_8_anim.plist",
    "maya_item_8_anim.pvr.ccz",
    "maya_item_9_anim.plist",
    "maya_item_9_anim.pvr.ccz",
    "maya_item_scatter_anim.plist",
    "maya_item_scatter_anim.pvr.ccz",
    "maya_item_wild_anim.plist",
    "maya_item_wild_anim.pvr.ccz",
    "maya_paytable_0.png",
    "maya_paytable_1.png",
    "maya_paytable_2.png",
    "maya_paytable_3.png",
    "maya_paytable_bg.png",
    "maya_paytable_button_arrow.png",
    "maya_paytable_button_back.png",
    "maya_select_anim.plist",
    "maya_select_anim.pvr.ccz",
    "maya_select_column_anim.plist",
    "maya_select_column_anim.pvr.ccz",
    "maya.plist",
    "maya.pvr.ccz",
    "pay_pan.png",
};

// Filled by position, so the order of the values matters. The count comes from the array itself,
// and adding or removing a file needs no change here.
inline constexpr MachineIdentity kMayaIdentity{13, "maya", "maya", kMayaFiles, std::size(kMayaFiles)};
