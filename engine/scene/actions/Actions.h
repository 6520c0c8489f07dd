#pragma once
// Every action of the engine in one include.
#include "scene/Action.h"
#include "scene/actions/CompositeActions.h"
#include "scene/actions/EaseActions.h"
#include "scene/actions/InstantActions.h"
#include "scene/actions/IntervalActions.h"
#include "scene/actions/OrbitCamera.h"
#include "scene/actions/ProgressTarget.h"
