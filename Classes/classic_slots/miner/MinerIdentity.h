/*
 * Ties the list of art file names to the machine's identity record at compile time; `inline` lets
 * several sources include both and still share one object.
 */
#pragma once
// Miner's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// An atlas takes two entries, a .plist and a .pvr.ccz of the same stem. The numbered pay table
// pictures run from 0 to 4, for the five pages the theme sets.
inline constexpr const char* kMinerFiles[] = {
    "bg.png",
    "frame.png",
    "miner_collection_anim.plist",
    "miner_collection_anim.pvr.ccz",
    "miner_collection_ticket_anim.plist",
    "miner_collection_ticket_anim.pvr.ccz",
    "miner_collection.plist",
    "miner_collection.pvr.ccz",
    "miner_item_9_anim.plist",
    "miner_item_9_anim.pvr.ccz",
    "miner_item_12_anim.plist",
    "miner_item_12_anim.pvr.ccz",
    "miner_item_scatter_anim.plist",
    "miner_item_scatter_anim.pvr.ccz",
    "miner_item_wild_anim.plist",
    "miner_item_wild_anim.pvr.ccz",
    "miner_paytable_0.png",
    "miner_paytable_1.png",
    "miner_paytable_2.png",
    "miner_paytable_3.png",
    "miner_paytable_4.png",
    "miner_paytable_bg.png",
    "miner_paytable_button_arrow.png",
    "miner_paytable_button_back.png",
    "miner_scatter_select_anim.plist",
    "miner_scatter_select_anim.pvr.ccz",
    "miner_select_column_anim.plist",
    "miner_select_column_anim.pvr.ccz",
    "miner.plist",
    "miner.pvr.ccz",
    "pay_pan.png",
};
// std::size takes the count from the array, so a new file name needs no second edit.
inline constexpr MachineIdentity kMinerIdentity{8, "miner", "miner", kMinerFiles, std::size(kMinerFiles)};
