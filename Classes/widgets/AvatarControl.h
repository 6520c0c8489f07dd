#pragma once
// An avatar holder that shows nothing: it keeps an address and a size, and its update does nothing.
#include <string>

#include "base/Create.h"
#include "scene/Scene.h"

class AvatarControl : public eng::Layer {
public:
    [[nodiscard]] static AvatarControl* create(const std::string& url, float width, float height);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(const std::string& url, float width, float height);
    void onAvartaUpdate(eng::Ref* object);

    const std::string& getUrl() const { return m_url; }

private:
    friend class eng::Creation;
    AvatarControl() = default;

    std::string m_url;
    float m_width = 0;
    float m_height = 0;
};
