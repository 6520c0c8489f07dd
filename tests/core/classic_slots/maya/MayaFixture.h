/*
 * Ties the shared cascade fixture to Maya's scene and name, and gives its tests the path their
 * spin answers are queued on.
 */
#pragma once
// Maya on the cascade machines' fixture.
#include <string>

#include "../../slots_scene/CascadeFixture.h"
#include "classic_slots/maya/MayaSlotsScene.h"

namespace maya_test {

using namespace cascade_test;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("maya");

class MayaTest : public CascadeTest<MayaSlotsScene> {
protected:
    MayaTest() : CascadeTest(13, "maya") {}
};

}  // namespace maya_test
