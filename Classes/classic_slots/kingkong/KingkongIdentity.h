/*
 * Holds Kingkong's compile-time identity record, built from a game id, two words and a list of art
 * file names.
 */
#pragma once
// Kingkong's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

// Bare names without a folder; each animation is a pair, a .plist and a .pvr.ccz of the same stem,
// so both lines are added or removed together.
inline constexpr const char* kKingkongFiles[] = {
    "bg_free.png",
    "bg.png",
    "frame_free.png",
    "frame_title.png",
    "frame.png",
    "kingkong_item_long_wild_anim.plist",
    "kingkong_item_long_wild_anim.pvr.ccz",
    "kingkong_item_scatter_anim.plist",
    "kingkong_item_scatter_anim.pvr.ccz",
    "kingkong_item_select_anim.plist",
    "kingkong_item_select_anim.pvr.ccz",
    "kingkong_item_surprise_anim.plist",
    "kingkong_item_surprise_anim.pvr.ccz",
    "kingkong_item_wild_anim.plist",
    "kingkong_item_wild_anim.pvr.ccz",
    "kingkong_paytable_0.png",
    "kingkong_paytable_1.png",
    "kingkong_paytable_2.png",
    "kingkong_paytable_3.png",
    "kingkong_paytable_4.png",
    "kingkong_paytable_5.png",
    "kingkong_paytable_bg.png",
    "kingkong_paytable_button_arrow.png",
    "kingkong_paytable_button_back.png",
    "kingkong_select_column_anim.plist",
    "kingkong_select_column_anim.pvr.ccz",
    "kingkong.plist",
    "kingkong.pvr.ccz",
    "pay_pan.png",
};

// The two words differ in case, "kingkong" and "kingKong", so one cannot stand in for the other
// where case counts. The file count comes from the array and follows it.
inline constexpr MachineIdentity kKingkongIdentity{17, "kingkong", "kingKong", kKingkongFiles,
                                                   std::size(kKingkongFiles)};
