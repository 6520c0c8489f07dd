#pragma once
// Fixtures of the widget tests: fresh shared state, then the harness (which counts live engine
// objects from its own start, and the DataCenter is one of them), and a scene running on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "base/MainThread.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace widgets_test {

using testing_support::Harness;

// The core's shared objects count as live engine objects: they are reset before the harness starts
// counting.
using FreshState = testing_support::CoreHarness;

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    eng::Scene* scene() const { return m_scene; }

    // The audio calls of one operation, in order.
    std::vector<eng::AudioCall> callsOf(const std::string& op) {
        std::vector<eng::AudioCall> out;
        for (const eng::AudioCall& c : m_h.audioCalls()) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    FreshState m_state;
    Harness m_h;
    eng::Scene* m_scene = nullptr;
};

}  // namespace widgets_test
