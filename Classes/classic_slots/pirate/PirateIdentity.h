/*
 * Lists the machine's art files and binds them to its identity record as compile-time constants,
 * which the including sources share.
 */
#pragma once
// Pirate's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Animation sheets are listed as a .plist and a .pvr.ccz with one stem, and neither is of use
// alone. The scene's init() loads frame_title.png by this name and fails without it, so a rename
// has to be made in both places.
inline constexpr const char* kPirateFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame_title.png",
    "frame.png",
    "pay_pan.png",
    "pirate_item_scatter_anim.plist",
    "pirate_item_scatter_anim.pvr.ccz",
    "pirate_item_select_anim.plist",
    "pirate_item_select_anim.pvr.ccz",
    "pirate_item_wild_anim.plist",
    "pirate_item_wild_anim.pvr.ccz",
    "pirate_item_wild_halo_anim.plist",
    "pirate_item_wild_halo_anim.pvr.ccz",
    "pirate_men_l_anim.plist",
    "pirate_men_l_anim.pvr.ccz",
    "pirate_men_s_anim.plist",
    "pirate_men_s_anim.pvr.ccz",
    "pirate_paytable_0.png",
    "pirate_paytable_1.png",
    "pirate_paytable_2.png",
    "pirate_paytable_3.png",
    "pirate_paytable_4.png",
    "pirate_paytable_5.png",
    "pirate_paytable_bg.png",
    "pirate_paytable_button_arrow.png",
    "pirate_paytable_button_back.png",
    "pirate_scatter_select_anim.plist",
    "pirate_scatter_select_anim.pvr.ccz",
    "pirate_select_column_anim.plist",
    "pirate_select_column_anim.pvr.ccz",
    "pirate_women_l_anim.plist",
    "pirate_women_l_anim.pvr.ccz",
    "pirate_women_s_anim.plist",
    "pirate_women_s_anim.pvr.ccz",
    "pirate.plist",
    "pirate.pvr.ccz",
};

// The length is taken from the array itself, so the record cannot disagree with the list after an
// edit.
inline constexpr MachineIdentity kPirateIdentity{15, "pirate", "pirate", kPirateFiles,
                                                 std::size(kPirateFiles)};
