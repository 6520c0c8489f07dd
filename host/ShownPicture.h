#pragma once
// Finds what the scene tree shows by the picture a node draws: the name the "tree" command prints
// after "res=" ("zeus_collection_start_button.png", "ui/touch_to_start.png"), so a command can tap a
// button wherever and whenever it shows rather than at a point and a time fixed beforehand.
#include <string>

#include "base/Geometry.h"

// The centre, in design coordinates, of the topmost node of the running scene that draws `picture`
// and is shown (it and every parent visible); false when none is, or while a transition plays.
bool findShownPicture(const std::string& picture, eng::Vec2& centre);
