/*
 * Keeps the typed text in m_input, apart from what the label draws, and redraws through showText
 * after a change. The keyboard delivers typing to insertText and deleteBackward, which ask the
 * delegate before touching m_input, so a refusal leaves text and display as they were.
 */
#include "ui/TextInput.h"

#include "base/Create.h"
#include "base/Utf8.h"

namespace eng {

TextInput* TextInput::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return create(placeholder, Size(), TextHAlignment::Left, fontName, fontSize);
}

TextInput* TextInput::create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize) {
    return eng::createWith<TextInput>(&TextInput::initWithPlaceHolder, placeholder, dimensions, alignment,
                                      fontName, fontSize);
}

TextInput::~TextInput() {
    // The keyboard must not keep a pointer to a destroyed client.
    Keyboard::getInstance()->detach(this);
}

bool TextInput::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                    TextHAlignment alignment, const std::string& fontName, float fontSize) {
    if (!TextLabel::initWithString(placeholder, fontName, fontSize, dimensions, alignment)) return false;
    m_placeholder = placeholder;
    showText();
    return true;
}

void TextInput::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    showText();
}

void TextInput::setString(const std::string& text) {
    // Text set from code is taken as given; the length limit is applied in insertText.
    m_input = text;
    showText();
}

size_t TextInput::getCharCount() const {
    return utf8::codePoints(m_input);
}

void TextInput::showText() {
    // The base class's version is named because this class's setString calls showText and would
    // recurse without end.
    TextLabel::setString(m_input.empty() ? m_placeholder : m_input);
}

bool TextInput::attachWithIME() {
    if (m_delegate && m_delegate->onTextFieldAttachWithIME(this)) return false;
    Keyboard::getInstance()->attach(this);
    return true;
}

bool TextInput::detachWithIME() {
    if (!isAttached()) return false;
    if (m_delegate && m_delegate->onTextFieldDetachWithIME(this)) return false;
    Keyboard::getInstance()->detach(this);
    return true;
}

bool TextInput::isAttached() const {
    return Keyboard::getInstance()->client() == this;
}

void TextInput::insertText(const char* text, int length) {
    if (!text || length <= 0) return;
    // The copy ends in a null for the delegate, which sees the whole piece, newline included,
    // before the cut to length.
    std::string piece(text, static_cast<size_t>(length));
    if (m_delegate && m_delegate->onTextFieldInsertText(this, piece.c_str(), length)) return;
    // Up to a newline the piece is text; the newline itself ends the input.
    const size_t newline = piece.find('\n');
    std::string insert = piece.substr(0, newline);
    if (m_maxLength > 0) {
        size_t have = utf8::codePoints(m_input);
        // The check keeps the unsigned subtraction from wrapping when the text is already over the
        // limit. With a limit of 5 and 3 characters present, "abcd" adds "ab".
        size_t room = have >= m_maxLength ? 0 : m_maxLength - have;
        insert = utf8::prefix(insert, room);
    }
    if (!insert.empty()) {
        m_input += insert;
        showText();
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextInput::deleteBackward() {
    if (m_input.empty()) return;
    // Removes one whole code point, not one byte: a two-byte "é" goes at once, and the delegate is
    // given its size as 2.
    const size_t start = utf8::lastPointStart(m_input);
    std::string removed = m_input.substr(start);
    if (m_delegate &&
        m_delegate->onTextFieldDeleteBackward(this, removed.c_str(), static_cast<int>(removed.size()))) {
        return;
    }
    m_input.erase(start);
    showText();
}

void TextInput::keyboardDetached() {
    // The delegate's answer is ignored here, so it can't refuse.
    if (m_delegate) m_delegate->onTextFieldDetachWithIME(this);
}

}  // namespace eng
