#include "widgets/SwitchControl.h"

#include "base/Create.h"

SwitchControl* SwitchControl::create(const std::string& onImage, const std::string& offImage,
                                     const std::string& key) {
    return eng::createWith<SwitchControl>(
        [&](SwitchControl& object) { return object.Layer::init() && object.init(onImage, offImage, key); });
}

bool SwitchControl::init(const std::string& onImage, const std::string& offImage, const std::string& key) {
    m_onImage = onImage;
    m_offImage = offImage;
    m_key = key;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    rebuild();
    return true;
}

void SwitchControl::rebuild() {
    if (m_button) m_button->removeFromParent();
    m_button = ZQButton::create((m_value ? m_onImage : m_offImage).c_str(), false);
    const eng::Size size = m_button->getContentSize();
    setContentSize(size);
    m_button->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    m_button->addTargetWithActionForControlEvents(this, &SwitchControl::onTap,
                                                  eng::ControlEvent::TouchUpInside);
    addChild(m_button.get());
}

void SwitchControl::setValue(bool value) {
    m_value = value;
    rebuild();
}

void SwitchControl::onTap(eng::Ref*) {
    // The tapped button goes with the rebuild; it stays alive until its dispatch ends.
    setValue(!m_value);
    if (m_delegate) m_delegate->onSwitchChanged(m_value, m_key);
}
