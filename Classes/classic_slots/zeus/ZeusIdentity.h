/*
 * Holds compile-time constants: the list of Zeus's art files and the identity record built from
 * it. Both are inline, so every source that includes them shares one object of each.
 */
#pragma once
// Zeus's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Each .plist stands beside the .pvr.ccz of the same stem; the two belong together, so add or drop
// them as a pair.
inline constexpr const char* kZeusFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame.png",
    "pay_pan.png",
    "zeus_collection_anim.plist",
    "zeus_collection_anim.pvr.ccz",
    "zeus_collection_ticket_anim.plist",
    "zeus_collection_ticket_anim.pvr.ccz",
    "zeus_collection.plist",
    "zeus_collection.pvr.ccz",
    "zeus_item_scatter_anim.plist",
    "zeus_item_scatter_anim.pvr.ccz",
    "zeus_item_wild_anim.plist",
    "zeus_item_wild_anim.pvr.ccz",
    "zeus_paytable_0.png",
    "zeus_paytable_1.png",
    "zeus_paytable_2.png",
    "zeus_paytable_3.png",
    "zeus_paytable_bg.png",
    "zeus_paytable_button_arrow.png",
    "zeus_paytable_button_back.png",
    "zeus_scatter_select_anim.plist",
    "zeus_scatter_select_anim.pvr.ccz",
    "zeus_select_column_anim.plist",
    "zeus_select_column_anim.pvr.ccz",
    "zeus_wild_long_anim.plist",
    "zeus_wild_long_anim.pvr.ccz",
    "zeus.plist",
    "zeus.pvr.ccz",
};

// The length is taken from the array itself, so it follows any change to the list.
inline constexpr MachineIdentity kZeusIdentity{4, "zeus", "zeus", kZeusFiles, std::size(kZeusFiles)};
