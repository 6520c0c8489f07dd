/*
 * Constant data only: a list of file names, and an identity that points at the list and carries
 * its length.
 */
#pragma once
// Elven's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// The numbered pay-table pages, 0 to 2, must agree with paytable.pages = 3 in ElvenTheme::get().
inline constexpr const char* kElvenFiles[] = {
    "bg.png",
    "elven_collection_anim.plist",
    "elven_collection_anim.pvr.ccz",
    "elven_collection_ticket_anim.plist",
    "elven_collection_ticket_anim.pvr.ccz",
    "elven_collection.plist",
    "elven_collection.pvr.ccz",
    "elven_item_scatter_anim.plist",
    "elven_item_scatter_anim.pvr.ccz",
    "elven_item_wild_anim.plist",
    "elven_item_wild_anim.pvr.ccz",
    "elven_paytable_0.png",
    "elven_paytable_1.png",
    "elven_paytable_2.png",
    "elven_paytable_bg.png",
    "elven_paytable_button_arrow.png",
    "elven_paytable_button_back.png",
    "elven_scatter_select_anim.plist",
    "elven_scatter_select_anim.pvr.ccz",
    "elven_select_column_anim.plist",
    "elven_select_column_anim.pvr.ccz",
    "elven_x3_anim.plist",
    "elven_x3_anim.pvr.ccz",
    "elven.plist",
    "elven.pvr.ccz",
    "frame.png",
    "pay_pan.png",
};

// The length is taken from the array at compile time (27 names now), so a changed list needs no
// edit here.
inline constexpr MachineIdentity kElvenIdentity{3, "elven", "elven", kElvenFiles, std::size(kElvenFiles)};
