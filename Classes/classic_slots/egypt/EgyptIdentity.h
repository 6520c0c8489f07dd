/*
 * Constant data only: a list of file names, and an identity that points at the list and carries
 * its length.
 */
#pragma once
// Egypt's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Each .plist has a .pvr.ccz of the same stem, so add or remove the two together.
inline constexpr const char* kEgyptFiles[] = {
    "bg.png",
    "egypt_collection_anim.plist",
    "egypt_collection_anim.pvr.ccz",
    "egypt_collection_ticket_anim.plist",
    "egypt_collection_ticket_anim.pvr.ccz",
    "egypt_collection.plist",
    "egypt_collection.pvr.ccz",
    "egypt_item_cleopatra_anim.plist",
    "egypt_item_cleopatra_anim.pvr.ccz",
    "egypt_item_pharaoh_anim.plist",
    "egypt_item_pharaoh_anim.pvr.ccz",
    "egypt_paytable_0.png",
    "egypt_paytable_1.png",
    "egypt_paytable_2.png",
    "egypt_paytable_3.png",
    "egypt_paytable_4.png",
    "egypt_paytable_bg.png",
    "egypt_paytable_button_arrow.png",
    "egypt_paytable_button_back.png",
    "egypt_scatter_select_anim.plist",
    "egypt_scatter_select_anim.pvr.ccz",
    "egypt_select_column_anim.plist",
    "egypt_select_column_anim.pvr.ccz",
    "egypt.plist",
    "egypt.pvr.ccz",
    "frame.png",
    "pay_pan.png",
};

// The length is taken from the array at compile time (27 names now), so a changed list needs no
// edit here.
inline constexpr MachineIdentity kEgyptIdentity{5, "egypt", "egypt", kEgyptFiles, std::size(kEgyptFiles)};
