#pragma once
// A scene change that plays over a number of frames. The incoming scene enters
// when the transition starts; when it ends the outgoing scene leaves and the
// incoming one is told its entrance is over. A transition of d seconds lasts
// round(60 d) frames at 60 frames a second.
#include "scene/Scene.h"

namespace eng {

class Transition : public Scene {
public:
    enum class Kind { CrossFade, SlideFromRight, SlideFromLeft, SlideFromTop, SlideFromBottom };

    [[nodiscard]] static Transition* create(Kind kind, float duration, Scene* inScene);
    static Transition* crossFade(float duration, Scene* s) { return create(Kind::CrossFade, duration, s); }
    static Transition* slideFromRight(float duration, Scene* s) {
        return create(Kind::SlideFromRight, duration, s);
    }
    static Transition* slideFromLeft(float duration, Scene* s) {
        return create(Kind::SlideFromLeft, duration, s);
    }
    static Transition* slideFromTop(float duration, Scene* s) {
        return create(Kind::SlideFromTop, duration, s);
    }
    static Transition* slideFromBottom(float duration, Scene* s) {
        return create(Kind::SlideFromBottom, duration, s);
    }
    ~Transition() override;

    Kind getKind() const { return m_kind; }
    float getDuration() const { return m_duration; }
    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }
    // 0 at the start, 1 at the end.
    float getProgress() const { return m_progress; }
    // True once the last frame has played; the hand-over follows in that frame.
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void update(float dt) override;
    void visit() override;

    // Director only.
    void setOutScene(Scene* out);
    void finishHandOver();

private:
    void applyProgress();

    Kind m_kind = Kind::CrossFade;
    float m_duration = 0;
    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    double m_elapsed = 0;
    int m_framesRun = 0;
    int m_framesTotal = 1;
    float m_progress = 0;
    bool m_finished = false;
};

}  // namespace eng
