#include "widgets/AvatarControl.h"

AvatarControl* AvatarControl::create(const std::string& url, float width, float height) {
    auto* control = new AvatarControl();
    control->m_url = url;
    control->m_width = width;
    control->m_height = height;
    if (!control->Layer::init() || !control->init(url, width, height)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool AvatarControl::init(const std::string&, float, float) {
    return true;
}

void AvatarControl::onAvartaUpdate(eng::Ref*) {}
