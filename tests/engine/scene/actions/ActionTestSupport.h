#pragma once
// Helpers shared by the action tests: a node that counts what its virtual
// setters receive, core-style action subclasses that note their calls with the
// frame number, and a fixture with a running scene.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"

namespace actions_test {

using testing_support::Harness;

inline int frameNow() {
    return static_cast<int>(eng::Director::getInstance()->getTotalFrames());
}

// Counts every call of the setters actions use, and takes percentages.
class Probe : public eng::Node, public eng::ProgressTarget {
public:
    static Probe* create() { return eng::create<Probe>(); }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& p) override {
        ++calls["position"];
        eng::Node::setPosition(p);
    }
    void setScaleX(float s) override {
        ++calls["scaleX"];
        eng::Node::setScaleX(s);
    }
    void setScaleY(float s) override {
        ++calls["scaleY"];
        eng::Node::setScaleY(s);
    }
    void setRotationX(float d) override {
        ++calls["rotationX"];
        eng::Node::setRotationX(d);
    }
    void setRotationY(float d) override {
        ++calls["rotationY"];
        eng::Node::setRotationY(d);
    }
    void setVisible(bool v) override {
        ++calls["visible"];
        eng::Node::setVisible(v);
    }
    void setOpacity(std::uint8_t o) override {
        ++calls["opacity"];
        eng::Node::setOpacity(o);
    }
    void setColor(const eng::Color3B& c) override {
        ++calls["color"];
        eng::Node::setColor(c);
    }
    float getPercentage() const override { return percentage; }
    void setPercentage(float p) override {
        ++calls["percentage"];
        percentage = p;
    }

    std::map<std::string, int> calls;
    float percentage = 0;
    bool* destroyed = nullptr;
};

// A timed action written the way the core writes its own: it overrides
// startWithTarget, update, stop and clone, and notes each call with the frame.
class Recorder : public eng::ActionInterval {
public:
    static Recorder* create(float duration, std::string name, std::vector<std::string>* log) {
        auto* r = new Recorder();
        r->initWithDuration(duration);
        r->m_name = std::move(name);
        r->m_log = log;
        r->autorelease();
        return r;
    }
    Recorder* clone() const override { return create(m_duration, m_name, m_log); }
    void startWithTarget(eng::Node* target) override {
        eng::ActionInterval::startWithTarget(target);
        note("start");
    }
    void update(float t) override {
        lastT = t;
        if (t < 1) return;
        note("end");
        if (onEnd) onEnd();
    }
    void stop() override {
        note("stop");
        eng::ActionInterval::stop();
    }
    float lastT = -1;
    std::function<void()> onEnd;  // runs in the last update, as a core action's own call would

private:
    void note(const char* what) { m_log->push_back(m_name + " " + what + "@" + std::to_string(frameNow())); }
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

// An instant written the way the core writes its small actions: update only.
class Marker : public eng::ActionInstant {
public:
    static Marker* create(std::string name, std::vector<std::string>* log) {
        auto* m = new Marker();
        m->m_name = std::move(name);
        m->m_log = log;
        m->autorelease();
        return m;
    }
    Marker* clone() const override { return create(m_name, m_log); }
    void update(float) override { m_log->push_back(m_name + " fire@" + std::to_string(frameNow())); }

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

// A running scene and one probe in it at (10, 20).
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        h.run(scene);
        probe = addProbe();
    }
    Probe* addProbe() {
        Probe* p = Probe::create();
        p->setPosition(10, 20);
        p->calls.clear();
        scene->addChild(p);
        return p;
    }
    // Runs frames until the probe has no action left, at most `limit`; the frame it ended on.
    int runUntilIdle(eng::Node* node, int limit = 600) {
        for (int i = 0; i < limit && node->getNumberOfRunningActions() > 0; ++i) h.frames(1);
        return frameNow();
    }

    // Notes "name@frame" in the events when reached.
    eng::CallFunc* note(const std::string& name) {
        return eng::CallFunc::create(
            [this, name] { events.push_back(name + "@" + std::to_string(frameNow())); });
    }

    // Declared before the harness, which tears the scene down.
    std::vector<std::string> events;
    bool destroyed = false;
    Harness h;
    eng::Scene* scene = nullptr;
    Probe* probe = nullptr;
};

}  // namespace actions_test
