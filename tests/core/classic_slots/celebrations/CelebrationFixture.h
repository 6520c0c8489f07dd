#pragma once
// Fixtures of the celebration tests: fresh shared state, the harness running a scene, and the audio
// calls by file.
#include <gtest/gtest.h>

#include <string>

#include "CoreHarness.h"
#include "Harness.h"
#include "base/MainThread.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace celebration_test {

class CelebrationTest : public ::testing::Test {
protected:
    // The core's shared objects count as live engine objects: reset before the harness counts.
    using FreshState = testing_support::CoreHarness;

    void SetUp() override {
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
        eng::Audio::getInstance()->clearCalls();
    }

    // How often `op` was recorded for `file` (an effect or a stop of it).
    int audio(const std::string& op, const std::string& file) {
        int n = 0;
        for (const eng::AudioCall& c : m_h.audioCalls()) n += c.op == op && c.file == file;
        return n;
    }
    int played(const std::string& file) { return audio("playEffect", file); }
    // The effect id of the last play of a file whose name starts with `stem`.
    unsigned lastEffect(const std::string& stem) {
        unsigned id = 0;
        for (const eng::AudioCall& c : m_h.audioCalls())
            if (c.op == "playEffect" && c.file.rfind(stem, 0) == 0) id = c.id;
        return id;
    }
    bool stopped(unsigned id) {
        for (const eng::AudioCall& c : m_h.audioCalls())
            if (c.op == "stopEffect" && c.id == id) return true;
        return false;
    }

    FreshState m_state;
    testing_support::Harness m_h;
    eng::Scene* m_scene = nullptr;
};

}  // namespace celebration_test
