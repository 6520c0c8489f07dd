#pragma once
// What the reel tests share: Africa's reel geometry, a symbol map, a scene on the manual clock and a
// recorder of the notices with the frame each came in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "base/Value.h"
#include "classic_slots/reels/SlotsColumn.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/WheelImageData.h"

namespace reeltest {

inline std::string picture(int id) {
    return "africa_item_" + std::to_string(id) + ".png";
}

// Ids 1 to 9 at priority 0; 10 (the wild) at priority 1.
inline std::map<int, WheelImageData> africaMap() {
    std::map<int, WheelImageData> map;
    for (int id = 1; id <= 9; ++id) map[id] = WheelImageData(picture(id));
    map[10] = WheelImageData(picture(10), 1);
    return map;
}

struct Notice {
    std::string name;
    int reel;
    std::uint64_t frame;
    bool operator==(const Notice& o) const { return name == o.name && reel == o.reel && frame == o.frame; }
};

inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << n.name << "(" << n.reel << ")@" << n.frame;
}

// Frames are counted by the director, which counts a frame from its start: a notice given inside
// frame n says n.
class Recorder : public eng::Ref {
public:
    explicit Recorder(testing_support::Harness& h) : m_h(h) {}
    void onWillStop(eng::Integer* reel) {
        notices.push_back({"willStop", reel->intValue(), m_h.director().getTotalFrames()});
    }
    void onStopped(eng::Integer* reel) {
        notices.push_back({"stopped", reel->intValue(), m_h.director().getTotalFrames()});
    }

    eng::CallFuncWithObject* willStop(int reel) {
        return eng::CallFuncWithObject::create(this, &Recorder::onWillStop, eng::Integer::create(reel));
    }
    eng::CallFuncWithObject* stopped(int reel) {
        return eng::CallFuncWithObject::create(this, &Recorder::onStopped, eng::Integer::create(reel));
    }

    std::vector<Notice> notices;

private:
    testing_support::Harness& m_h;
};

class ReelFixture : public ::testing::Test {
protected:
    ReelFixture() {
        scene = eng::Scene::create();
        h.run(scene);
        auto* r = new Recorder(h);
        r->autorelease();
        recorder.reset(r);
    }

    // Africa's reel (180x462, 3 rows) at (142, 360), with both callbacks for reel 3.
    SlotsColumn* africaReel(std::vector<int> strip = {}, bool callbacks = true) {
        SlotsColumn* reel =
            SlotsColumn::create(eng::Size(180, 462), 3, africaMap(), std::move(strip), "africa_item_bg.png");
        EXPECT_NE(reel, nullptr);
        reel->setPosition(142, 360);
        if (callbacks) {
            reel->setWillStopCallBack(recorder->willStop(3));
            reel->setStopedCallBack(recorder->stopped(3));
        }
        scene->addChild(reel);
        return reel;
    }

    // The pictures on the visible rows, top first.
    static std::vector<std::string> rows(SlotsColumn* reel) {
        std::vector<std::string> out;
        for (int r = 0; r < reel->getRows(); ++r)
            out.push_back(reel->getItemAtRow(r)->getSymbol()->getResourceName());
        return out;
    }

    static float offset(SlotsColumn* reel) { return reel->getContentOffset().y; }

    testing_support::Harness h;
    eng::Scene* scene = nullptr;
    eng::RefPtr<Recorder> recorder;
};

}  // namespace reeltest
