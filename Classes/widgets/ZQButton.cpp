#include "widgets/ZQButton.h"

#include <json/json.h>

#include <memory>

#include "base/Assert.h"
#include "base/Create.h"
#include "base/Log.h"
#include "util/ServerJson.h"

namespace {

constexpr const char* kTitleFont = "Arial";
constexpr float kTitleSize = 30;
const eng::Size kShadowOffset(2, -2);
constexpr float kShadowOpacity = 1.0f;
constexpr float kShadowBlur = 1.0f;

template <class Init>
ZQButton* build(Init init) {
    return eng::createWith<ZQButton>([&](ZQButton& button) { return init(&button); });
}

std::string text(const char* s) {
    return s ? s : "";
}

}  // namespace

const eng::Color3B ZQButton::kGrey(127, 127, 127);

ZQButton* ZQButton::create() {
    return build([](ZQButton* b) { return b->init(); });
}

ZQButton* ZQButton::create(eng::Dictionary* images, bool isFrame) {
    return build([&](ZQButton* b) { return b->init(images, isFrame); });
}

ZQButton* ZQButton::create(const char* image, bool isFrame) {
    return build([&](ZQButton* b) { return b->init(image, isFrame); });
}

ZQButton* ZQButton::createAsView(const char* image, bool isFrame) {
    return build([&](ZQButton* b) { return b->initAsView(image, isFrame); });
}

ZQButton* ZQButton::create(const char* title, const std::string& fontName, float fontSize, const char* image,
                           bool isFrame) {
    return build([&](ZQButton* b) { return b->init(title, fontName, fontSize, image, isFrame); });
}

ZQButton* ZQButton::create(const char* title, const std::string& fontName, float fontSize,
                           const eng::Vec2& titlePosition, const char* image, bool isFrame) {
    return build(
        [&](ZQButton* b) { return b->init(title, fontName, fontSize, titlePosition, image, isFrame); });
}

ZQButton* ZQButton::createWithScript(const std::string& json, bool isFrame) {
    return create(decodeJson(json), isFrame);
}

eng::NineSlice* ZQButton::picture(const std::string& image, bool isFrame) {
    return isFrame ? eng::NineSlice::createWithSpriteFrameName(image) : eng::NineSlice::create(image);
}

eng::NineSlice* ZQButton::greyPicture(const std::string& image, bool isFrame) {
    eng::NineSlice* slice = picture(image, isFrame);
    if (slice) slice->setColor(kGrey);
    return slice;
}

bool ZQButton::init() {
    if (!initWithLabelAndBackgroundSprite(eng::TextLabel::create("", kTitleFont, kTitleSize),
                                          eng::NineSlice::create()))
        return false;
    setZoomOnTouchDown(false);
    return true;
}

bool ZQButton::initAsView(const char*, bool) {
    return init();
}

bool ZQButton::init(const char* image, bool isFrame) {
    const std::string name = text(image);
    if (!initWithLabelAndBackgroundSprite(eng::TextLabel::create("", kTitleFont, kTitleSize),
                                          picture(name, isFrame)))
        return false;
    eng::NineSlice* pressed = greyPicture(name, isFrame);
    setBackgroundSpriteForState(pressed, eng::ControlState::Highlighted);
    setBackgroundSpriteForState(greyPicture(name, isFrame), eng::ControlState::Disabled);
    setZoomOnTouchDown(false);
    if (pressed) setPreferredSize(pressed->getContentSize());
    return true;
}

bool ZQButton::readImages(eng::Dictionary* images, std::string& normal, std::string* highlight,
                          std::string* disable) {
    auto textOf = [&](const char* key, std::string* out) {
        auto* value = images ? dynamic_cast<eng::String*>(images->get(key)) : nullptr;
        if (value && out) *out = value->value();
        return value != nullptr;
    };
    ENG_FAIL_IF(!textOf("normal", &normal), "ZQButton: the images name no \"normal\" picture", false);
    if (highlight && !textOf("highlight", highlight)) highlight->clear();
    if (disable && !textOf("disable", disable)) disable->clear();
    return true;
}

bool ZQButton::init(eng::Dictionary* images, bool isFrame) {
    std::string normal, highlight, disable;
    if (!readImages(images, normal, &highlight, &disable)) return false;
    if (!initWithLabelAndBackgroundSprite(eng::TextLabel::create("", kTitleFont, kTitleSize),
                                          picture(normal, isFrame)))
        return false;
    eng::NineSlice* pressed = highlight.empty() ? greyPicture(normal, isFrame) : picture(highlight, isFrame);
    setBackgroundSpriteForState(pressed, eng::ControlState::Highlighted);
    setBackgroundSpriteForState(disable.empty() ? greyPicture(normal, isFrame) : picture(disable, isFrame),
                                eng::ControlState::Disabled);
    setZoomOnTouchDown(false);
    if (pressed) setPreferredSize(pressed->getContentSize());
    return true;
}

eng::TextLabel* ZQButton::makeTitle(const std::string& title) const {
    eng::TextLabel* label = eng::TextLabel::create(title, m_fontName, m_fontSize);
    if (!label) return nullptr;
    label->setPosition(m_titlePosition);
    label->enableShadow(kShadowOffset, kShadowOpacity, kShadowBlur, true);
    return label;
}

bool ZQButton::initTitled(const char* title, const std::string& fontName, float fontSize,
                          const eng::Vec2* titlePosition, const char* image, bool isFrame) {
    m_fontName = fontName;
    m_fontSize = fontSize;
    const std::string name = text(image);
    eng::NineSlice* background = picture(name, isFrame);
    if (!background) return false;
    const eng::Size& size = background->getContentSize();
    m_titlePosition = titlePosition ? *titlePosition : eng::Vec2(size.width * 0.5f, size.height * 0.5f);
    if (!initWithLabelAndBackgroundSprite(makeTitle(text(title)), background)) return false;
    setBackgroundSpriteForState(greyPicture(name, isFrame), eng::ControlState::Highlighted);
    setBackgroundSpriteForState(greyPicture(name, isFrame), eng::ControlState::Disabled);
    for (eng::ControlState state :
         {eng::ControlState::Normal, eng::ControlState::Highlighted, eng::ControlState::Disabled}) {
        setTitleLabelForState(makeTitle(text(title)), state);
        setTitleForState(text(title), state);
    }
    setTitleColorForState(kGrey, eng::ControlState::Highlighted);
    setTitleColorForState(kGrey, eng::ControlState::Disabled);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    return true;
}

bool ZQButton::init(const char* title, const std::string& fontName, float fontSize, const char* image,
                    bool isFrame) {
    return initTitled(title, fontName, fontSize, nullptr, image, isFrame);
}

bool ZQButton::init(const char* title, const std::string& fontName, float fontSize,
                    const eng::Vec2& titlePosition, const char* image, bool isFrame) {
    return initTitled(title, fontName, fontSize, &titlePosition, image, isFrame);
}

void ZQButton::setBackgroundImage(eng::Dictionary* images, bool isFrame) {
    std::string normal, highlight, disable;
    if (!readImages(images, normal, &highlight, &disable)) return;
    const eng::Size kept = getPreferredSize();
    setBackgroundSpriteForState(picture(normal, isFrame), eng::ControlState::Normal);
    setBackgroundSpriteForState(
        highlight.empty() ? greyPicture(normal, isFrame) : picture(highlight, isFrame),
        eng::ControlState::Highlighted);
    setBackgroundSpriteForState(disable.empty() ? greyPicture(normal, isFrame) : picture(disable, isFrame),
                                eng::ControlState::Disabled);
    setPreferredSize(kept);
}

void ZQButton::setBackgroundImage(const char* image, bool isFrame) {
    const std::string name = text(image);
    const eng::Size kept = getPreferredSize();
    setBackgroundSpriteForState(picture(name, isFrame), eng::ControlState::Normal);
    setBackgroundSpriteForState(greyPicture(name, isFrame), eng::ControlState::Highlighted);
    setBackgroundSpriteForState(greyPicture(name, isFrame), eng::ControlState::Disabled);
    setPreferredSize(kept);
}

void ZQButton::setBackgroundImageWithScript(const std::string& json, bool isFrame) {
    setBackgroundImage(decodeJson(json), isFrame);
}

void ZQButton::setText(const char* title) {
    for (eng::ControlState state :
         {eng::ControlState::Normal, eng::ControlState::Highlighted, eng::ControlState::Disabled}) {
        setTitleForState(text(title), state);
    }
}

eng::Dictionary* ZQButton::decodeJson(const std::string& json) {
    eng::Dictionary* out = eng::Dictionary::create();
    Json::Value root;
    if (!ServerJson::parse(json, root) || !root.isObject()) return out;
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& value = root[name];
        if (!value.isString()) {
            eng::log("ZQButton::decodeJson: \"%s\" is not a picture name; skipped", name.c_str());
            continue;
        }
        out->set(name, eng::String::create(value.asString()));
    }
    return out;
}

bool ZQButton::onTouchBegan(eng::Touch* touch) {
    for (eng::Node* n = getParent(); n; n = n->getParent()) {
        auto* gate = dynamic_cast<ButtonGate*>(n);
        if (gate && gate->buttonsClosed()) return false;
    }
    return eng::PushButton::onTouchBegan(touch);
}
