#pragma once
// An on/off switch: a picture button of the "on" art while its value is true, of the "off" art
// while false; a tap flips it and tells the delegate (value, key).
#include <string>

#include "base/Create.h"
#include "scene/Scene.h"
#include "widgets/ZQButton.h"

class SwitchControlDelegate {
public:
    virtual void onSwitchChanged(bool value, const std::string& key) = 0;

protected:
    ~SwitchControlDelegate() = default;
};

class SwitchControl : public eng::Layer {
public:
    [[nodiscard]] static SwitchControl* create(const std::string& onImage, const std::string& offImage,
                                               const std::string& key);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(const std::string& onImage, const std::string& offImage,
                                    const std::string& key);

    void setValue(bool value);
    bool getValue() const { return m_value; }
    void setDelegate(SwitchControlDelegate* delegate) { m_delegate = delegate; }
    ZQButton* getButton() const { return m_button.get(); }

private:
    friend class eng::Creation;
    SwitchControl() = default;
    void rebuild();
    void onTap(eng::Ref* sender);

    std::string m_onImage;
    std::string m_offImage;
    std::string m_key;
    bool m_value = true;
    eng::RefPtr<ZQButton> m_button;  // a child
    SwitchControlDelegate* m_delegate = nullptr;
};
