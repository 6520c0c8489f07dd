/*
 * Holds the constant record that both Cowboy's theme and its row of the machine table are built
 * from, so the two agree on the game id and the file list.
 */
#pragma once
// Cowboy's game id, words and art files (standard library only: the demo server reads it too).
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

inline constexpr const char* kCowboyFiles[] = {
    "bg.png",
    "cowboy_collection_anim.plist",
    "cowboy_collection_anim.pvr.ccz",
    "cowboy_collection_ticket_anim.plist",
    "cowboy_collection_ticket_anim.pvr.ccz",
    "cowboy_collection.plist",
    "cowboy_collection.pvr.ccz",
    "cowboy_item_8_anim.plist",
    "cowboy_item_8_anim.pvr.ccz",
    "cowboy_item_9_anim.plist",
    "cowboy_item_9_anim.pvr.ccz",
    "cowboy_item_wild_anim.plist",
    "cowboy_item_wild_anim.pvr.ccz",
    "cowboy_paytable_0.png",
    "cowboy_paytable_1.png",
    "cowboy_paytable_2.png",
    "cowboy_paytable_bg.png",
    "cowboy_paytable_button_arrow.png",
    "cowboy_paytable_button_back.png",
    "cowboy_select_anim.plist",
    "cowboy_select_anim.pvr.ccz",
    "cowboy.plist",
    "cowboy.pvr.ccz",
    "frame.png",
    "pay_pan.png",
};

// The record takes a pointer and a separate count, as the pointer carries no length; std::size
// reads it off the array, so a name added above is counted too.
inline constexpr MachineIdentity kCowboyIdentity{2, "cowboy", "cowboy", kCowboyFiles,
                                                 std::size(kCowboyFiles)};
