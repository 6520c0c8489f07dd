/*
 * Holds, as compile-time constants, the names of the machine's art files and the record that ties
 * them to its number and words. The theme is built from that record and the machine table's row
 * carries it, so a change here reaches both.
 */
#pragma once
// ThanksGiving's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Each .plist stands beside the .pvr.ccz of the same name, so a sheet is added or removed as a
// pair.
inline constexpr const char* kThanksGivingFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame.png",
    "thanksgiving_item_9_anim.plist",
    "thanksgiving_item_9_anim.pvr.ccz",
    "thanksgiving_item_10_anim.plist",
    "thanksgiving_item_10_anim.pvr.ccz",
    "thanksgiving_item_11_anim.plist",
    "thanksgiving_item_11_anim.pvr.ccz",
    "thanksgiving_item_scatter_anim.plist",
    "thanksgiving_item_scatter_anim.pvr.ccz",
    "thanksgiving_item_wild_anim.plist",
    "thanksgiving_item_wild_anim.pvr.ccz",
    "thanksgiving_paytable_0.png",
    "thanksgiving_paytable_1.png",
    "thanksgiving_paytable_2.png",
    "thanksgiving_paytable_3.png",
    "thanksgiving_paytable_bg.png",
    "thanksgiving_paytable_button_arrow.png",
    "thanksgiving_paytable_button_back.png",
    "thanksgiving_select_anim.plist",
    "thanksgiving_select_anim.pvr.ccz",
    "thanksgiving_select_column_anim.plist",
    "thanksgiving_select_column_anim.pvr.ccz",
    "thanksgiving_select_solumn_anim.plist",
    "thanksgiving_select_solumn_anim.pvr.ccz",
    "thanksgiving.plist",
    "thanksgiving.pvr.ccz",
};

// The array is passed as a pointer, so its length goes along separately; std::size counts it, and
// a name added above needs no number changed here.
inline constexpr MachineIdentity kThanksGivingIdentity{19, "thanksgiving", "thanksGiving", kThanksGivingFiles,
                                                       std::size(kThanksGivingFiles)};
