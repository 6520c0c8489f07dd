#pragma once
// The on-screen keyboard: one text field at a time is attached and receives
// what is typed.
namespace eng {

class KeyboardClient {
public:
    virtual ~KeyboardClient() = default;
    virtual void insertText(const char* text, int length) = 0;
    virtual void deleteBackward() = 0;
    // Told when the keyboard goes away from under the client.
    virtual void keyboardDetached() {}
};

class Keyboard {
public:
    static Keyboard* getInstance();
    // Attaching a second client detaches the first.
    void attach(KeyboardClient* client);
    void detach(KeyboardClient* client);
    bool isOpen() const { return m_client != nullptr; }
    KeyboardClient* client() const { return m_client; }

    // Platform (or test) input.
    void type(const char* text, int length);
    void deleteBackward();
    void close();
    void reset() { m_client = nullptr; }

private:
    KeyboardClient* m_client = nullptr;
};

}  // namespace eng
