#pragma once
// The game's one button: the engine's push button with factories that build the normal, pressed and
// disabled backgrounds from one picture (the other two a grey-tinted copy) or from a small
// dictionary {"normal", "highlight", "disable"}, and titled forms whose title has a fixed shadow and
// turns grey when pressed or disabled. Pressing never zooms. Missing art never fails a factory (the
// engine's placeholder stands in); a dictionary without a text "normal" does.
#include <string>

#include "base/Geometry.h"
#include "base/Value.h"
#include "ui/PushButton.h"

// A parent that can close the buttons inside it to touches (a dialog on its way out, so a second
// tap on its button cannot run the button's work twice).
class ButtonGate {
public:
    virtual bool buttonsClosed() const = 0;

protected:
    ~ButtonGate() = default;
};

class ZQButton : public eng::PushButton {
public:
    static const eng::Color3B kGrey;

    [[nodiscard]] static ZQButton* create();
    [[nodiscard]] static ZQButton* create(eng::Dictionary* images, bool isFrame);
    [[nodiscard]] static ZQButton* create(const char* image, bool isFrame);
    // A touch area: shows nothing and is 0x0 until the caller sizes it; the image is not used.
    [[nodiscard]] static ZQButton* createAsView(const char* image, bool isFrame);
    [[nodiscard]] static ZQButton* create(const char* text, const std::string& fontName, float fontSize,
                                          const char* image, bool isFrame);
    [[nodiscard]] static ZQButton* create(const char* text, const std::string& fontName, float fontSize,
                                          const eng::Vec2& titlePosition, const char* image, bool isFrame);
    [[nodiscard]] static ZQButton* createWithScript(const std::string& json, bool isFrame);

    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool init(eng::Dictionary* images, bool isFrame);
    [[nodiscard]] virtual bool initAsView(const char* image, bool isFrame);
    [[nodiscard]] virtual bool init(const char* image, bool isFrame);
    [[nodiscard]] virtual bool init(const char* text, const std::string& fontName, float fontSize,
                                    const char* image, bool isFrame);
    [[nodiscard]] virtual bool init(const char* text, const std::string& fontName, float fontSize,
                                    const eng::Vec2& titlePosition, const char* image, bool isFrame);

    // New backgrounds; the preferred size stays. A dictionary without a text "normal" changes nothing.
    void setBackgroundImage(eng::Dictionary* images, bool isFrame);
    void setBackgroundImage(const char* image, bool isFrame);
    void setBackgroundImageWithScript(const std::string& json, bool isFrame);
    // The same title in the normal, pressed and disabled states.
    void setText(const char* text);

    // The members of a JSON object as texts, by name; anything else gives an empty dictionary, and a
    // member that is not a string is skipped (logged).
    static eng::Dictionary* decodeJson(const std::string& json);

    const std::string& getFontName() const { return m_fontName; }
    const eng::Vec2& getTitlePosition() const { return m_titlePosition; }
    float getFontSize() const { return m_fontSize; }

    bool onTouchBegan(eng::Touch* touch) override;

private:
    [[nodiscard]] bool initTitled(const char* text, const std::string& fontName, float fontSize,
                                  const eng::Vec2* titlePosition, const char* image, bool isFrame);
    static eng::NineSlice* picture(const std::string& image, bool isFrame);
    static eng::NineSlice* greyPicture(const std::string& image, bool isFrame);
    // The "normal", "highlight" and "disable" texts; false without a text "normal".
    static bool readImages(eng::Dictionary* images, std::string& normal, std::string* highlight,
                           std::string* disable);
    eng::TextLabel* makeTitle(const std::string& text) const;

    std::string m_fontName;
    eng::Vec2 m_titlePosition;
    float m_fontSize = 0;
};
