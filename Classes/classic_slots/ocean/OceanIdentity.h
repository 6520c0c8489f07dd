/*
 * Holds the machine's art file names and the identity record that refers to them, both
 * compile-time constants shared by the sources that include them.
 */
#pragma once
// Ocean's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

inline constexpr const char* kOceanFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame_free.png",
    "frame.png",
    "ocean_collection_anim.plist",
    "ocean_collection_anim.pvr.ccz",
    "ocean_collection_ticket_anim.plist",
    "ocean_collection_ticket_anim.pvr.ccz",
    "ocean_collection.plist",
    "ocean_collection.pvr.ccz",
    "ocean_item_scatter_anim.plist",
    "ocean_item_scatter_anim.pvr.ccz",
    "ocean_item_wild_anim.plist",
    "ocean_item_wild_anim.pvr.ccz",
    "ocean_paytable_0.png",
    "ocean_paytable_1.png",
    "ocean_paytable_2.png",
    "ocean_paytable_3.png",
    "ocean_paytable_bg.png",
    "ocean_paytable_button_arrow.png",
    "ocean_paytable_button_back.png",
    "ocean_scatter_select_anim.plist",
    "ocean_scatter_select_anim.pvr.ccz",
    "ocean_select_column_anim.plist",
    "ocean_select_column_anim.pvr.ccz",
    "ocean_x3_anim.plist",
    "ocean_x3_anim.pvr.ccz",
    "ocean.plist",
    "ocean.pvr.ccz",
    "pay_pan.png",
};

// The count follows the array, so it stays right when names are added or removed.
inline constexpr MachineIdentity kOceanIdentity{12, "ocean", "ocean", kOceanFiles, std::size(kOceanFiles)};
