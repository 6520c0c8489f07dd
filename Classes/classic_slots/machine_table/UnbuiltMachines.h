#pragma once
// The built-in machines whose screens are not built yet: each opens the placeholder, and the lobby
// and the demo server know its id, words and art files from here. A machine that is built moves its
// entry into its own folder's identity header and its row into the machine table.
// Standard library only: the demo server reads it too.
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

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

inline constexpr MachineIdentity kPirateIdentity{15, "pirate", "pirate", kPirateFiles,
                                                 std::size(kPirateFiles)};
inline constexpr MachineIdentity kKingkongIdentity{17, "kingkong", "kingKong", kKingkongFiles,
                                                   std::size(kKingkongFiles)};

// In game-id order.
inline constexpr MachineIdentity kUnbuiltMachines[] = {
    kPirateIdentity,
    kKingkongIdentity,
};
