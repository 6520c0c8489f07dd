/*
 * Builds a layer that stores an address and a size once the base layer has initialised; the update
 * handler has an empty body.
 */
#include "widgets/AvatarControl.h"

#include "base/Create.h"

AvatarControl* AvatarControl::create(const std::string& url, float width, float height) {
    return eng::create<AvatarControl>(url, width, height);
}

bool AvatarControl::init(const std::string& url, float width, float height) {
    if (!Layer::init()) return false;
    m_url = url;
    m_width = width;
    m_height = height;
    return true;
}

void AvatarControl::onAvartaUpdate(eng::Ref*) {}
