/*
 * Ties the shared cascade test fixture to Cowboy's scene, so its tests open that machine and count
 * requests on its own spin path.
 */
#pragma once
// Cowboy on the cascade machines' fixture.
#include <string>

#include "../../slots_scene/CascadeFixture.h"
#include "classic_slots/cowboy/CowboySlotsScene.h"

namespace cowboy_test {

using namespace cascade_test;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("cowboy");

class CowboyTest : public CascadeTest<CowboySlotsScene> {
protected:
    CowboyTest() : CascadeTest(2, "cowboy") {}
};

}  // namespace cowboy_test
