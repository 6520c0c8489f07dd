#pragma once
// The pay table of a classic machine: full-size page pictures from the machine's downloaded art,
// leafed through with a left and a right arrow and closed with a back button. The machine scene
// keeps one over its board, empty; show() fills it on the first page, and the back button or the
// machine's next spin (dismiss()) empties it again. Which pictures, how many pages and where
// everything stands come from the machine's record; the behaviour is the same for every machine.
#include <string>

#include "art/Sprite.h"
#include "classic_slots/records/SlotsTheme.h"
#include "scene/Scene.h"
#include "widgets/ZQButton.h"

class ThemedPaytableLayer : public eng::Layer {
public:
    [[nodiscard]] static ThemedPaytableLayer* create(const SlotsTheme& theme);

    // Only the engine layer's own: the layer starts empty.
    [[nodiscard]] bool init() override;

    // Builds the pay table from scratch on the first page; a second show() rebuilds it, never
    // stacks a second one.
    void show();
    // Removes everything the pay table shows; the layer stays, empty, until the next show().
    void dismiss();
    bool isShown() const { return static_cast<bool>(m_pageSprite); }

    // The buttons' handlers, run on touch-down. A disabled arrow takes no touch, so it plays nothing.
    void leftAction(eng::Ref* sender);
    void rightAction(eng::Ref* sender);
    void backAction(eng::Ref* sender);

    int getPageIndex() const { return m_pageIndex; }
    int getPageCount() const { return m_layout.pages; }
    // Null while the layer is empty.
    ZQButton* getLeftButton() const { return m_leftButton.get(); }
    ZQButton* getRightButton() const { return m_rightButton.get(); }
    ZQButton* getBackButton() const { return m_backButton.get(); }
    eng::Sprite* getPageSprite() const { return m_pageSprite.get(); }

    // The file of the machine's theme folder in the downloaded art: "<root><word>/<file>".
    std::string artPath(const std::string& file) const;
    // The picture of page `index`: "<root><word>/<word>_paytable_<index>.png".
    std::string pagePath(int index) const;

protected:
    explicit ThemedPaytableLayer(const SlotsTheme& theme);

    // A machine's own layer class over this one, for its record.
    template <class T>
    [[nodiscard]] static T* build(const SlotsTheme& theme) {
        T* layer = new T(theme);
        if (!layer->init()) {
            // Stops what the failed init had started before the layer goes, as eng::create does.
            layer->cleanup();
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

private:
    ZQButton* addButton(eng::Node* holder, const std::string& file, const eng::Vec2& at,
                        void (ThemedPaytableLayer::*handler)(eng::Ref*));
    void showPage();

    const std::string m_word;
    // The machine's background picture, under the pages.
    const std::string m_background;
    const SlotsTheme::Paytable m_layout;
    // Children of the holder while the pay table shows; dropped with it, so nothing of a page
    // outlives dismiss().
    eng::RefPtr<ZQButton> m_backButton;
    eng::RefPtr<ZQButton> m_leftButton;
    eng::RefPtr<ZQButton> m_rightButton;
    eng::RefPtr<eng::Sprite> m_pageSprite;
    int m_pageIndex = 0;
};
