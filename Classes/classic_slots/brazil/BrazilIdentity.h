/*
 * Constant data without any code to run: a list of art file names, and the identity that joins it
 * to the game id and the machine's words for the theme and the machine table to build on.
 */
#pragma once
// Brazil's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// A .plist and the .pvr.ccz of the same stem are a sprite sheet's frame list and its texture, so
// they are added or dropped as a pair. The pages paytable_0 to paytable_7 match the eight pages
// set in the theme.
inline constexpr const char* kBrazilFiles[] = {
    "bg.png",
    "brazil_collection_anim.plist",
    "brazil_collection_anim.pvr.ccz",
    "brazil_collection_ticket_anim.plist",
    "brazil_collection_ticket_anim.pvr.ccz",
    "brazil_collection.plist",
    "brazil_collection.pvr.ccz",
    "brazil_item_scatter_anim.plist",
    "brazil_item_scatter_anim.pvr.ccz",
    "brazil_logo.png",
    "brazil_paytable_0.png",
    "brazil_paytable_1.png",
    "brazil_paytable_2.png",
    "brazil_paytable_3.png",
    "brazil_paytable_4.png",
    "brazil_paytable_5.png",
    "brazil_paytable_6.png",
    "brazil_paytable_7.png",
    "brazil_paytable_bg.png",
    "brazil_paytable_button_arrow.png",
    "brazil_paytable_button_back.png",
    "brazil_scatter_select_anim.plist",
    "brazil_scatter_select_anim.pvr.ccz",
    "brazil_select_column_anim.plist",
    "brazil_select_column_anim.pvr.ccz",
    "brazil_wild_0_anim.plist",
    "brazil_wild_0_anim.pvr.ccz",
    "brazil_wild_1_anim.plist",
    "brazil_wild_1_anim.pvr.ccz",
    "brazil_wild_2_anim.plist",
    "brazil_wild_2_anim.pvr.ccz",
    "brazil_wild_show_anim.plist",
    "brazil_wild_show_anim.pvr.ccz",
    "brazil.plist",
    "brazil.pvr.ccz",
    "frame.png",
    "pay_pan.png",
};
// The length is taken from the array itself, so a new file name needs no count changed here.
inline constexpr MachineIdentity kBrazilIdentity{11, "brazil", "brazil", kBrazilFiles,
                                                 std::size(kBrazilFiles)};
