/*
 * Routes typed text and deletions to a single attached client held by plain pointer, so a client
 * must detach before it is destroyed.
 */
#include "input/Keyboard.h"

#include "base/MainThread.h"

namespace eng {

Keyboard* Keyboard::getInstance() {
    static Keyboard* instance = new Keyboard();
    return instance;
}

void Keyboard::attach(KeyboardClient* client) {
    ENG_CHECK_MAIN_THREAD();
    if (m_client == client) return;
    KeyboardClient* previous = m_client;
    // The new client is set before the old one is told, so a detach() from that callback leaves it
    // attached.
    m_client = client;
    if (previous) previous->keyboardDetached();
}

void Keyboard::detach(KeyboardClient* client) {
    if (m_client == client) m_client = nullptr;
}

void Keyboard::type(const char* text, int length) {
    ENG_CHECK_MAIN_THREAD();
    if (m_client && text && length > 0) m_client->insertText(text, length);
}

void Keyboard::deleteBackward() {
    if (m_client) m_client->deleteBackward();
}

void Keyboard::close() {
    KeyboardClient* client = m_client;
    m_client = nullptr;
    if (client) client->keyboardDetached();
}

}  // namespace eng
