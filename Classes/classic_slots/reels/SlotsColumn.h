#pragma once
// The reel of every machine: a column of R visible rows seen through the scroll view's window, with
// R + 2 cells reused as a ring. Started, it rolls down 40 px a drawn frame; told to stop, it rolls
// on to a landing R + 2 cells ahead, snaps onto the result, bounces every cell by a quarter cell
// and, 0.2 s later, reports that it has landed. Its two notices go to callback objects (the
// machines) or to a script listener (script machines). Main thread only.
#include <map>
#include <string>
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"
#include "classic_slots/reels/ReelSymbols.h"
#include "classic_slots/records/WheelImageData.h"
#include "lua/LuaHandler.h"
#include "scene/actions/InstantActions.h"
#include "ui/ScrollView.h"

class SlotsItem;

class SlotsColumn : public eng::ScrollView {
public:
    // size: the window (W x H); rows R; the symbol pictures; the strip (empty: random symbols of the
    // map's ids); the background frame of every cell (may be null); the space a cell fills on the
    // board, which missing symbol and background art takes (0x0: W x H / R). Null without rows or
    // height.
    [[nodiscard]] static SlotsColumn* create(const eng::Size& size, int rows,
                                             std::map<int, WheelImageData> map, std::vector<int> strip,
                                             const char* background, const eng::Size& cell = eng::Size());
    ~SlotsColumn() override;
    [[nodiscard]] virtual bool init(const eng::Size& size, int rows, std::map<int, WheelImageData> map,
                                    std::vector<int> strip, const char* background,
                                    const eng::Size& cell = eng::Size());
    using eng::ScrollView::init;

    void start();
    void start(float delay);
    // values: R ids, top row first. A delay of 0 processes the stop at once.
    void stop(std::vector<int> values, float delay);
    void stopForLua(const std::string& json, float delay);
    void reset(std::vector<int> values, bool showAll);
    void resetForLua(const std::string& json, bool showAll);
    void resetOffset();

    bool isRolling() const { return m_rolling; }
    bool isStoped() const { return m_stopped; }
    void setRollStoped();

    void setWillStopCallBack(eng::CallFuncWithObject* callback);
    void setStopedCallBack(eng::CallFuncWithObject* callback);
    // A script function that gets {name = ..., idx = column index} when no callback object is set.
    void setListener(int handler);
    void setColumnIndex(int index) { m_columnIndex = index; }
    int getColumnIndex() const { return m_columnIndex; }

    // Row 0 is the top visible row.
    eng::Vec2 getItemPosition(int row) const;
    void hideItem(int row);
    void showItem(int row);
    void showAllItem();
    void setItemImage(int row, const std::string& frame);
    void showAnimAtIndex(eng::Action* action, int row);
    void setItemScale(float scale);
    float getItemScale() const { return m_itemScale; }
    void setBackground(const std::string& frame);
    void setItemColor(const eng::Color3B& colour, int id);
    void setItemBgColor(const eng::Color3B& colour, int id);
    // The tints above take effect on a cell as it is drawn again; this gives every cell the tints of
    // the symbol it shows now, landed or not.
    void refreshTints();
    void setItemOrders(std::vector<int> strip);
    void setItemMap(std::map<int, WheelImageData> map);

    // The cell on a visible row (0 = top); null outside the rows.
    SlotsItem* getItemAtRow(int row) const;
    int getRows() const { return m_rows; }

    // Releases both callback objects, then the scroll view's clean-up.
    void cleanup() override;
    // The roll, once per drawn frame.
    void draw() override;

    // {"root": [id, ...]}: each element read as an int; anything else gives no ids.
    static std::vector<int> decodeLuaTable(const std::string& json);

protected:
    friend class eng::Creation;
    SlotsColumn() = default;

private:
    void stopInMain();
    void land();
    void updateElement(int index);
    SlotsItem* cellAt(int index) const;
    bool validRow(int row, const char* operation) const;
    void notify(eng::CallFuncWithObject* callback, const char* name);

    std::vector<int> m_result;
    int m_stopIndex = 0;
    bool m_rolling = false;
    bool m_landed = true;
    bool m_stopped = true;
    float m_offset = 0;
    int m_lastRefreshed = 0;
    float m_width = 0;
    float m_cellHeight = 0;
    int m_rows = 0;
    float m_itemScale = 1.0f;
    std::map<int, eng::Color3B> m_symbolTints;
    std::map<int, eng::Color3B> m_backgroundTints;
    std::vector<eng::RefPtr<SlotsItem>> m_cells;  // children of the container, ring order
    std::vector<int> m_cellIds;                   // the symbol each cell shows, in the same order
    std::vector<int> m_strip;
    ReelSymbols m_symbols;
    eng::RefPtr<eng::CallFuncWithObject> m_stopedCallBack;
    eng::RefPtr<eng::CallFuncWithObject> m_willStopCallBack;
    int m_columnIndex = 0;
    eng::LuaHandler m_listener;
};
