#pragma once
// The bet list of a machine: up to ten rows, one per entry of the shared bet list, each showing the
// bet times the machine's lines, that slides up out of the bottom bar. A row's choice becomes the
// shared bet index, so the next machine opened starts on the same row.
#include "base/Create.h"
#include "scene/Scene.h"

namespace eng {
class Ref;
}

class BetRangeViewDelegate {
public:
    // A row was chosen; the bet per line.
    virtual void onBetSelected(int bet) = 0;
    // The list was dismissed without a choice.
    virtual void onBetCanceled() = 0;

protected:
    ~BetRangeViewDelegate() = default;
};

class BetRangeView : public eng::Layer {
public:
    // Tag of the first entry's row; row i carries kRowTag + i.
    static constexpr int kRowTag = 13280;
    // Rows offered at most.
    static constexpr int kMaxRows = 10;

    [[nodiscard]] static BetRangeView* create(int lines);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(int lines);

    void setDelegate(BetRangeViewDelegate* delegate) { m_delegate = delegate; }
    BetRangeViewDelegate* getDelegate() const { return m_delegate; }

    // Rebuilds the rows from the shared bet list and slides the view in.
    void showBetRange();
    // Slides the view below the window and hides it.
    void dismissBetRange();
    // The shared list's entry at `index`, else its first entry (0 for an empty list). Stores nothing.
    int setBetIndex(int index);

    void betSelectAction(eng::Ref* sender);
    void betCancelAction(eng::Ref* sender);

    // The rows' background, null until the first opening.
    eng::Node* getRowsBackground() const { return m_background; }

private:
    friend class eng::Creation;
    BetRangeView() = default;

    BetRangeViewDelegate* m_delegate = nullptr;
    int m_lines = 0;
    eng::Node* m_background = nullptr;  // a grandchild, rebuilt at each opening
};
