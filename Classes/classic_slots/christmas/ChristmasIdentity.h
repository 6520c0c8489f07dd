/*
 * Gives the rest of the program compile-time constants for this machine: its id, its names and the
 * list of art files it is drawn with.
 */
#pragma once
// Christmas's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

inline constexpr const char* kChristmasFiles[] = {
    "bg_free.png",
    "bg.png",
    "christmas_gift_to_wild_anim.plist",
    "christmas_gift_to_wild_anim.pvr.ccz",
    "christmas_item_scatter_anim.plist",
    "christmas_item_scatter_anim.pvr.ccz",
    "christmas_item_special_anim.plist",
    "christmas_item_special_anim.pvr.ccz",
    "christmas_item_wild_anim.plist",
    "christmas_item_wild_anim.pvr.ccz",
    "christmas_paytable_0.png",
    "christmas_paytable_1.png",
    "christmas_paytable_2.png",
    "christmas_paytable_bg.png",
    "christmas_paytable_button_arrow.png",
    "christmas_paytable_button_back.png",
    "christmas_scatter_select_anim.plist",
    "christmas_scatter_select_anim.pvr.ccz",
    "christmas.plist",
    "christmas.pvr.ccz",
    "frame.png",
};

// The count is taken from the array itself, so adding or removing a file above needs no second
// edit here.
inline constexpr MachineIdentity kChristmasIdentity{20, "christmas", "christmas", kChristmasFiles,
                                                    std::size(kChristmasFiles)};
