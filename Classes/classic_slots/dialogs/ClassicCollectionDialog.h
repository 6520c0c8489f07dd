#pragma once
// The five dialogs of the ticket-collection event on the classic machines: start (the event
// begins), intro (the display's ticket button), use gems (the time ran out and more may be
// bought), finish (the target was reached) and over (the time ran out for good). One class builds
// them all from the machine's record: its theme word names the atlas and every frame, and its
// collection values give the few places where machines differ. A machine's own dialog class is
// MachineCollectionDialog over its record, one line.
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/Ref.h"
#include "classic_slots/dialogs/CollectionDialog.h"
#include "classic_slots/records/SlotsTheme.h"
#include "scene/actions/InstantActions.h"

namespace eng {
class TextLabel;
}

class ClassicCollectionDialog : public CollectionDialog {
public:
    using CollectionDialog::init;

    // Autoreleased dialogs, not on the stage; null when the dialog cannot be built. A null callback
    // is allowed: the button then only closes the dialog.
    [[nodiscard]] static ClassicCollectionDialog* createStartDialog(const SlotsTheme& theme, int max,
                                                                    int totalSeconds,
                                                                    eng::CallFunc* callback);
    [[nodiscard]] static ClassicCollectionDialog* createIntroDialog(const SlotsTheme& theme, int max,
                                                                    std::int64_t secondsLeft,
                                                                    eng::CallFunc* callback);
    // The price shows on the button, the extra seconds nowhere.
    [[nodiscard]] static ClassicCollectionDialog* createUseGemDialog(const SlotsTheme& theme, int price,
                                                                     int extraSeconds,
                                                                     eng::CallFunc* useCallback,
                                                                     eng::CallFunc* cancelCallback);
    [[nodiscard]] static ClassicCollectionDialog* createFinishDialog(const SlotsTheme& theme, int tickets,
                                                                     eng::CallFunc* callback);
    [[nodiscard]] static ClassicCollectionDialog* createOverDialog(const SlotsTheme& theme,
                                                                   eng::CallFunc* callback);

    // The finish dialog takes a background tap this long after it was shown.
    static constexpr float kFinishDismissSeconds = 3.0f;
    static constexpr int kIntroCoins = 200;
    static constexpr int kIntroGems = 100;

    ~ClassicCollectionDialog() override;

    // Neither runs Dialog's hook.
    void onBackgroundClicked() override;
    void dialogWillDisappear() override;

    [[nodiscard]] virtual bool initStartDialog(int max, int totalSeconds, eng::CallFunc* callback);
    [[nodiscard]] virtual bool initIntroDialog(int max, std::int64_t secondsLeft, eng::CallFunc* callback);
    [[nodiscard]] virtual bool initUseGemDialog(int price, int extraSeconds, eng::CallFunc* useCallback,
                                                eng::CallFunc* cancelCallback);
    [[nodiscard]] virtual bool initOverDialog(eng::CallFunc* callback);
    [[nodiscard]] virtual bool initFinishDialog(int tickets, eng::CallFunc* callback);
    // The scale pop; the finish dialog also plays its sound and takes a background tap 3 s later.
    virtual void show();

    void setCanDismiss();
    void buttonAction(eng::Ref* sender);
    void useGemAction(eng::Ref* sender);
    void cancelAction(eng::Ref* sender);
    void timeUpdate(float dt);
    void playCoinsSound();

    bool isFinish() const { return m_isFinish; }
    bool canDismiss() const { return m_canDismiss; }
    std::int64_t getSecondsLeft() const { return m_secondsLeft; }
    eng::TextLabel* getCountdownLabel() const { return m_countdownLabel.get(); }

protected:
    explicit ClassicCollectionDialog(const SlotsTheme& theme);

private:
    // Dialog::init, the atlas (unless `loadsAtlas` is false) and the callbacks.
    bool begin(bool isFinish, eng::CallFunc* callback, eng::CallFunc* cancelCallback, bool loadsAtlas = true);
    std::string frame(const std::string& stem) const { return m_word + "_collection_" + stem + ".png"; }
    eng::Node* add(eng::Node* node, const eng::Vec2& at);
    eng::Node* addPicture(const std::string& stem, const eng::Vec2& at);
    eng::Node* addLabel(const std::string& text, float size, const eng::Vec2& at);
    eng::Node* addButton(const std::string& stem, void (ClassicCollectionDialog::*handler)(eng::Ref*),
                         const eng::Vec2& at);
    // A coin or gem of the intro's fountain, on the dialog above its content.
    void addFlyer(eng::Node* flyer);
    // Runs `callback` with the dialog kept alive through it.
    void run(const eng::RefPtr<eng::CallFunc>& callback);

    std::string m_word;
    SlotsTheme::Collection m_look;
    eng::RefPtr<eng::CallFunc> m_callback;
    eng::RefPtr<eng::CallFunc> m_cancelCallback;
    bool m_isFinish = false;
    bool m_canDismiss = false;
    eng::RefPtr<eng::TextLabel> m_countdownLabel;  // a child of the content
    std::int64_t m_secondsLeft = 0;
};

// A machine's collection dialogs: the template's on the machine's record, `Theme::get()`. A machine
// names them in its one header, `using EgyptCollectionDialog = MachineCollectionDialog<EgyptTheme>;`;
// one with a dialog of its own derives, naming itself the class made:
//     class ElfCollectionDialog final : public MachineCollectionDialog<ElfTheme, ElfCollectionDialog> {};
template <class Theme, class Self = void>
class MachineCollectionDialog : public ClassicCollectionDialog {
    // The class the create functions make: the machine's own, or this one.
    using Made = std::conditional_t<std::is_void_v<Self>, MachineCollectionDialog, Self>;

public:
    [[nodiscard]] static Made* createStartDialog(int max, int totalSeconds, eng::CallFunc* callback) {
        return eng::createWith<Made>(&Made::initStartDialog, max, totalSeconds, callback);
    }
    [[nodiscard]] static Made* createIntroDialog(int max, std::int64_t secondsLeft, eng::CallFunc* callback) {
        return eng::createWith<Made>(&Made::initIntroDialog, max, secondsLeft, callback);
    }
    [[nodiscard]] static Made* createUseGemDialog(int price, int extraSeconds, eng::CallFunc* useCallback,
                                                  eng::CallFunc* cancelCallback) {
        return eng::createWith<Made>(&Made::initUseGemDialog, price, extraSeconds, useCallback, cancelCallback);
    }
    [[nodiscard]] static Made* createFinishDialog(int tickets, eng::CallFunc* callback) {
        return eng::createWith<Made>(&Made::initFinishDialog, tickets, callback);
    }
    [[nodiscard]] static Made* createOverDialog(eng::CallFunc* callback) {
        return eng::createWith<Made>(&Made::initOverDialog, callback);
    }

protected:
    friend class eng::Creation;
    MachineCollectionDialog() : ClassicCollectionDialog(Theme::get()) {}
};
