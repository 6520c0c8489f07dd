#include "ui/TextInput.h"

namespace eng {
namespace {

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The first `count` code points of `s`.
std::string leadingCodePoints(const std::string& s, size_t count) {
    size_t i = 0, seen = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
        ++i;
    }
    return s.substr(0, i);
}

}  // namespace

TextInput* TextInput::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return create(placeholder, Size(), TextHAlignment::Left, fontName, fontSize);
}

TextInput* TextInput::create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize) {
    auto* t = new TextInput();
    if (!t->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

TextInput::~TextInput() {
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
    m_input = text;
    showText();
}

size_t TextInput::getCharCount() const {
    return codePoints(m_input);
}

void TextInput::showText() {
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
    std::string piece(text, static_cast<size_t>(length));
    if (m_delegate && m_delegate->onTextFieldInsertText(this, piece.c_str(), length)) return;
    // Up to a newline the piece is text; the newline itself ends the input.
    const size_t newline = piece.find('\n');
    std::string insert = piece.substr(0, newline);
    if (m_maxLength > 0) {
        size_t have = codePoints(m_input);
        size_t room = have >= m_maxLength ? 0 : m_maxLength - have;
        insert = leadingCodePoints(insert, room);
    }
    if (!insert.empty()) {
        m_input += insert;
        showText();
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextInput::deleteBackward() {
    if (m_input.empty()) return;
    size_t start = m_input.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(m_input[start]) & 0xC0) == 0x80) --start;
    std::string removed = m_input.substr(start);
    if (m_delegate &&
        m_delegate->onTextFieldDeleteBackward(this, removed.c_str(), static_cast<int>(removed.size()))) {
        return;
    }
    m_input.erase(start);
    showText();
}

void TextInput::keyboardDetached() {
    if (m_delegate) m_delegate->onTextFieldDetachWithIME(this);
}

}  // namespace eng
