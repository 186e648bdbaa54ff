/*
 * Builds a one-item menu whose picture is decoded from text held in the program, and shows the
 * privacy policy when the item is clicked. Create turns that text into PNG bytes, an image and one
 * texture, puts two sprites on the texture, hands them to the menu item and places the finished
 * menu on the layer. A failed decode travels on as a null texture, so the menu is still built.
 */
#include "KXMenuAndroidPrivacyPolicy.h"

#include "glint/image.h"
#include "glint/texture.h"
#include "kx_data.h"
#include "kx_geometry.h"
#include "kx_log.h"
#include "kx_share.h"

namespace {

// Decoded for each button (one per title page): a texture kept for the process would outlive
// the renderer that holds its GPU copy.
glint::Texture* pictureTexture() {
    const std::string png = kxBase64DecodeV2(KXMenuAndroidPrivacyPolicy::kPictureText);
    std::string error;
    std::optional<glint::Image> image =
        glint::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &error);
    if (!image) {
        __KXLOG(__FILE__, __LINE__)("the privacy button's picture: %s", error.c_str());
        return nullptr;
    }
    return glint::Texture::createWithImage(*image, glint::PixelFormat::RGBA8888,
                                           "kx-privacy-policy-button");
}

// A null texture gives a sprite without a picture, so Create has a pressed sprite to move in
// either case.
glint::Sprite* pictureSprite(glint::Texture* texture) {
    return texture ? glint::Sprite::createWithTexture(texture) : glint::Sprite::create();
}

}  // namespace

KXMenuAndroidPrivacyPolicy* KXMenuAndroidPrivacyPolicy::Create(glint::Node* layer, double x,
                                                               double y) {
    auto* menu = glint::createNode<KXMenuAndroidPrivacyPolicy>();
    if (!menu) return nullptr;
    glint::Texture* texture = pictureTexture();
    glint::Sprite* normal = pictureSprite(texture);
    glint::Sprite* pressed = pictureSprite(texture);
    KXMenuItemSprite* item = KXMenuItemSprite::create(
        normal, pressed, nullptr, menu, static_cast<KXMenuItemSprite::Handler>(&KXMenu::onClick));
    menu_new_selector(__FILE__, __LINE__, "OnPrivacyPolicy",
                      kxmenu_selector(KXMenuAndroidPrivacyPolicy::OnPrivacyPolicy));
    menu->setUp(item, menu, nullptr);
    // Both sprites carry the same texture, so this offset is what tells the pressed look from the
    // normal one.
    pressed->setPosition(kPressedShift);
    if (layer) layer->addChild(menu, kZOrder);
    menu->setPosition(kx_pos_at(x, y));
    return menu;
}

void KXMenuAndroidPrivacyPolicy::OnPrivacyPolicy(KXMenu*) { kx_show_privacypolicy(); }
