#pragma once
// A push button: one nine-slice background, title and title colour per state
// (normal, highlighted, disabled, selected; a state without its own falls back
// to normal), optional zoom while pressed, and a preferred size. The button is
// as large as its background.
#include <map>
#include <string>

#include "art/NineSlice.h"
#include "text/TextLabel.h"
#include "ui/Control.h"

namespace eng {

class PushButton : public Control {
public:
    static constexpr float kZoomScale = 1.1f;

    // An empty title label ("Arial" 12) and an empty background.
    [[nodiscard]] static PushButton* create();
    [[nodiscard]] static PushButton* create(TextLabel* title, NineSlice* background);
    [[nodiscard]] static PushButton* create(const std::string& title, const std::string& fontName,
                                            float fontSize);
    [[nodiscard]] static PushButton* create(NineSlice* background);
    ~PushButton() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool initWithLabelAndBackgroundSprite(TextLabel* title, NineSlice* background);

    void setBackgroundSpriteForState(NineSlice* sprite, ControlState state);
    NineSlice* getBackgroundSpriteForState(ControlState state) const;
    // The background shown now.
    NineSlice* getBackgroundSprite() const { return m_shownBackground; }

    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    void setTitleLabelForState(TextLabel* label, ControlState state);
    TextLabel* getTitleLabelForState(ControlState state) const;
    // The title label shown now.
    TextLabel* getTitleLabel() const { return m_shownTitle; }
    // The label the first initialiser was given.
    TextLabel* getDefaultTitleLabel() const { return getTitleLabelForState(ControlState::Normal); }

    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    // Zero means the background's own size.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }

    void setHighlighted(bool highlighted) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void needsLayout() override;
    std::string describe() const override;

private:
    template <class T>
    static T* forState(const std::map<ControlState, RefPtr<T>>& m, ControlState state);

    std::map<ControlState, RefPtr<NineSlice>> m_backgrounds;
    std::map<ControlState, RefPtr<TextLabel>> m_titleLabels;
    std::map<ControlState, std::string> m_titles;
    std::map<const TextLabel*, bool> m_titleCentred;  // placed by the button, not by its creator
    std::map<ControlState, Color3B> m_titleColors;
    NineSlice* m_shownBackground = nullptr;
    TextLabel* m_shownTitle = nullptr;
    bool m_zoomOnTouchDown = true;
    Size m_preferredSize;
    bool m_laying = false;
};

}  // namespace eng
