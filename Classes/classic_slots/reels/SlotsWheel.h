#pragma once
// The older reel kept in the framework's library: 2R + 1 cells that slide down while rolling and,
// told to stop, drop R cells with a small overshoot onto the result. No screen uses it.
#include <map>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/reels/ReelSymbols.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"

class SlotsItem;

class SlotsWheel : public eng::Layer {
public:
    // The tag of a pending delayed stop; a later delayed stop replaces it.
    static constexpr int kDelayedStopTag = 39392;

    [[nodiscard]] static SlotsWheel* create(const eng::Size& size, int rows,
                                            std::map<int, WheelImageData> map, std::vector<int> strip,
                                            const char* background, int spare);
    [[nodiscard]] virtual bool init(const eng::Size& size, int rows, std::map<int, WheelImageData> map,
                                    std::vector<int> strip, const char* background, int spare);
    using eng::Layer::init;

    void start();
    // values: R ids, top row first. `next` is accepted for the callers' sake and has no effect.
    void stop(std::vector<int> values, float delay, bool next);
    void setSpeedUp(bool on) { m_speedUp = on; }
    void initial(const std::vector<int>& values);
    void reset(const std::vector<int>& values);

    eng::Vec2 getItemPosition(int row) const;
    void hideItem(int row);
    void showItem(int row);
    void setItemImage(int row, const std::string& frame);
    void setItemColor(int row, const eng::Color3B& colour);
    void setItemsColor(const eng::Color3B& colour);
    void setBackground(const std::string& frame);
    void showAllItem();
    void setSymbolColor(const eng::Color3B& colour, int id) { m_symbolColours[id] = colour; }

    void setWillStopCallBack(eng::CallFuncWithObject* callback) { m_willStopCallBack.reset(callback); }
    void setStopedCallBack(eng::CallFuncWithObject* callback) { m_stopedCallBack.reset(callback); }

    bool isRolling() const { return m_rolling; }
    // The integer given at creation, kept for the callers.
    int getSpare() const { return m_spare; }
    bool isStoped() const { return m_stopped; }
    // The cell showing a visible row after a landing (0 = top); null outside the rows.
    SlotsItem* getItemAtRow(int row) const;
    // The scissor rectangle the wheel's drawing clips to, in world coordinates: from its lower-left
    // corner, as high as its content and 1.7 times as wide, scaled by its scale.
    eng::Rect getClipRect() const;

    void draw() override;

private:
    void stopNow();
    bool validRow(int row, const char* operation) const;
    eng::Vec2 home(int cell) const;
    void showValues(const std::vector<int>& values, int firstCell, int step);

    int m_rows = 0;
    int m_spare = 0;
    ReelSymbols m_symbols;
    std::vector<int> m_strip;
    std::map<int, eng::Color3B> m_symbolColours;
    float m_width = 0;
    float m_cellHeight = 0;
    bool m_rolling = false;
    bool m_speedUp = false;
    bool m_stopped = true;
    std::vector<int> m_values;
    std::vector<eng::RefPtr<SlotsItem>> m_cells;  // children
    eng::RefPtr<eng::CallFuncWithObject> m_stopedCallBack;
    eng::RefPtr<eng::CallFuncWithObject> m_willStopCallBack;
};
