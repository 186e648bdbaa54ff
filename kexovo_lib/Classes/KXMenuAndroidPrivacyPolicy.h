// KXMenuAndroidPrivacyPolicy: the small button that opens the publisher's privacy policy (the
// title page carries it near the bottom). Its picture is kept in the program, as shifted Base64
// text of a PNG (kx_privacy_picture.cpp), so the button needs no asset.
#pragma once

#include "KXMenu.h"

class KXMenuAndroidPrivacyPolicy : public KXMenu {
  public:
    // The picture (kxBase64EncodeV2 of the PNG bytes).
    static const char* const kPictureText;
    // The z-order of the button on its layer: above everything the layer holds.
    static constexpr int kZOrder = 999999999;

    // The button on layer at kx_pos_at(x, y), x and y fractions of the visible area
    // (autoreleased); a picture that cannot be decoded leaves an empty button (logged).
    static KXMenuAndroidPrivacyPolicy* Create(glint::Node* layer, double x, double y);
    // kx_show_privacypolicy().
    void OnPrivacyPolicy(KXMenu* sender);
};
