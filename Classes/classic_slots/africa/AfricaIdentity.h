/*
 * Holds Africa's identity as compile-time constants: the list of art files and the record that
 * joins it to the game id and words. Being inline, they can be included in several units and stay
 * one object each.
 */
#pragma once
// Africa's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Every .plist has its .pvr.ccz of the same stem. The numbered pay-table pages run from 0 to 4,
// matching the default of 5 in SlotsTheme::Paytable.
inline constexpr const char* kAfricaFiles[] = {
    "africa_collection_anim.plist",
    "africa_collection_anim.pvr.ccz",
    "africa_collection_ticket_anim.plist",
    "africa_collection_ticket_anim.pvr.ccz",
    "africa_collection.plist",
    "africa_collection.pvr.ccz",
    "africa_item_9_anim.plist",
    "africa_item_9_anim.pvr.ccz",
    "africa_item_scatter_anim.plist",
    "africa_item_scatter_anim.pvr.ccz",
    "africa_item_wild_anim.plist",
    "africa_item_wild_anim.pvr.ccz",
    "africa_paytable_0.png",
    "africa_paytable_1.png",
    "africa_paytable_2.png",
    "africa_paytable_3.png",
    "africa_paytable_4.png",
    "africa_paytable_bg.png",
    "africa_paytable_button_arrow.png",
    "africa_paytable_button_back.png",
    "africa_scatter_select_anim.plist",
    "africa_scatter_select_anim.pvr.ccz",
    "africa_select_column_anim.plist",
    "africa_select_column_anim.pvr.ccz",
    "africa.plist",
    "africa.pvr.ccz",
    "bg_free.png",
    "bg.png",
    "frame.png",
    "pay_pan.png",
};

// The length is taken from the array, so the count follows when a file is added.
inline constexpr MachineIdentity kAfricaIdentity{7, "africa", "africa", kAfricaFiles,
                                                 std::size(kAfricaFiles)};
