#pragma once
// A one-line text field: shows its placeholder while empty, takes typed text
// while the keyboard is attached to it, and lets a delegate refuse an insert
// or a delete. Typing "\n" detaches the keyboard (the text keeps no newline).
#include <string>

#include "input/Keyboard.h"
#include "text/TextLabel.h"

namespace eng {

class TextInput;

class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    // Each answers true to refuse.
    virtual bool onTextFieldAttachWithIME(TextInput*) { return false; }
    virtual bool onTextFieldDetachWithIME(TextInput*) { return false; }
    virtual bool onTextFieldInsertText(TextInput*, const char*, int) { return false; }
    virtual bool onTextFieldDeleteBackward(TextInput*, const char*, int) { return false; }
};

class TextInput : public TextLabel, public KeyboardClient {
public:
    [[nodiscard]] static TextInput* create(const std::string& placeholder, const std::string& fontName,
                                           float fontSize);
    [[nodiscard]] static TextInput* create(const std::string& placeholder, const Size& dimensions,
                                           TextHAlignment alignment, const std::string& fontName,
                                           float fontSize);
    ~TextInput() override;

    [[nodiscard]] virtual bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                   TextHAlignment alignment, const std::string& fontName,
                                                   float fontSize);

    void setDelegate(TextInputDelegate* delegate) { m_delegate = delegate; }
    TextInputDelegate* getDelegate() const { return m_delegate; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setColorSpaceHolder(const Color3B& color) { m_placeholderColor = color; }
    // Counted in characters (UTF-8 code points); 0 means no limit.
    void setMaxLength(size_t length) { m_maxLength = length; }
    size_t getMaxLength() const { return m_maxLength; }

    // The typed text (not the placeholder).
    const std::string& getString() const { return m_input; }
    void setString(const std::string& text) override;
    size_t getCharCount() const;

    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttached() const;

    // Keyboard input.
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    void keyboardDetached() override;

private:
    void showText();

    std::string m_input;
    std::string m_placeholder;
    Color3B m_placeholderColor{127, 127, 127};
    size_t m_maxLength = 0;
    TextInputDelegate* m_delegate = nullptr;
};

}  // namespace eng
