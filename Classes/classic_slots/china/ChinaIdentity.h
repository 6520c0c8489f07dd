/*
 * Joins the art list and the machine's identity record as compile-time constants. The record takes
 * the array and its length from std::size, so a file added to the list is counted without another
 * edit.
 */
#pragma once
// China's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Each .plist stands beside the .pvr.ccz of the same stem; add or remove them as a pair.
inline constexpr const char* kChinaFiles[] = {
    "bg_free.png",
    "bg.png",
    "china_collection_anim.plist",
    "china_collection_anim.pvr.ccz",
    "china_collection_ticket_anim.plist",
    "china_collection_ticket_anim.pvr.ccz",
    "china_collection.plist",
    "china_collection.pvr.ccz",
    "china_item_scatter_anim.plist",
    "china_item_scatter_anim.pvr.ccz",
    "china_item_wild_anim.plist",
    "china_item_wild_anim.pvr.ccz",
    "china_paytable_0.png",
    "china_paytable_1.png",
    "china_paytable_2.png",
    "china_paytable_3.png",
    "china_paytable_bg.png",
    "china_paytable_button_arrow.png",
    "china_paytable_button_back.png",
    "china_scatter_select_anim.plist",
    "china_scatter_select_anim.pvr.ccz",
    "china.plist",
    "china.pvr.ccz",
    "frame.png",
    "pay_pan.png",
};

inline constexpr MachineIdentity kChinaIdentity{10, "china", "china", kChinaFiles, std::size(kChinaFiles)};
