/*
 * Compile-time constants that bind the game id, its words and the list of art files into one
 * MachineIdentity record. The list is passed along with its length, so code holding the record can
 * walk it without knowing the array's type.
 */
#pragma once
// Broadway's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

inline constexpr const char* kBroadwayFiles[] = {
    "bg.png",
    "broadway_column_select_anim.plist",
    "broadway_column_select_anim.pvr.ccz",
    "broadway_item_collection_anim.plist",
    "broadway_item_collection_anim.pvr.ccz",
    "broadway_item_long_respin_anim.plist",
    "broadway_item_long_respin_anim.pvr.ccz",
    "broadway_item_man_anim.plist",
    "broadway_item_man_anim.pvr.ccz",
    "broadway_item_respin_anim.plist",
    "broadway_item_respin_anim.pvr.ccz",
    "broadway_item_scatter_anim.plist",
    "broadway_item_scatter_anim.pvr.ccz",
    "broadway_item_wild_anim.plist",
    "broadway_item_wild_anim.pvr.ccz",
    "broadway_jackpot.plist",
    "broadway_jackpot.pvr.ccz",
    "broadway_morph_anim.plist",
    "broadway_morph_anim.pvr.ccz",
    "broadway_paytable_0.png",
    "broadway_paytable_1.png",
    "broadway_paytable_2.png",
    "broadway_paytable_bg.png",
    "broadway_paytable_button_arrow.png",
    "broadway_paytable_button_back.png",
    "broadway_select_anim.plist",
    "broadway_select_anim.pvr.ccz",
    "broadway.plist",
    "broadway.pvr.ccz",
    "frame_1.png",
    "frame_2.png",
    "free_light.png",
    "impact.fnt",
    "impact.png",
    "lamp.png",
};

// std::size counts the array at compile time, so a changed list needs no edit here.
inline constexpr MachineIdentity kBroadwayIdentity{18, "broadway", "broadway", kBroadwayFiles,
                                                   std::size(kBroadwayFiles)};
