#include "PageFush.h"
#include "screen_parts.h"

#include "KXPositionsOfPlist.h"
#include "PageGame.h"
#include "board/game_frames.h"
#include "board/game_fx.h"
#include "kexovo.h"
#include "kx_screen_capture.h"
#include "record/PageData.h"

#include "glint/actions.h"
#include "glint/audio.h"
#include "glint/color_layer.h"
#include "glint/sprite.h"

#include <algorithm>
#include <cmath>

uint8_t PageFush::m_fushNum[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

// Draw orders: the level drawn grey underneath, dimmed; the plate under the title and the row
// of digits; the title, the disc, the row of digits still to draw, the wheel's digits, the
// pointer on top.
constexpr int kBackdropZ = -24576, kDimZ = -20000, kPlateZ = -1, kWheelZ = 0, kRowZ = 1,
              kDigitZ = 2, kPointerZ = 3;
// The plate reaches this far beyond the texts it lies under.
constexpr glint::Vec2 kPlateMargin{28.f, 14.f};

// A wheel digit's angle: its rotation truncated, in 0..359.
int angleOf(const glint::Node* digit) { return static_cast<int>(digit->rotation()) % 360; }

// The digit at the top is opaque, the one at the bottom invisible.
uint8_t opacityAt(int a) {
    const float f = a <= 180 ? 1.f - a / 180.f : a / 180.f - 1.f;
    return static_cast<uint8_t>(255.f * f);
}

}  // namespace

void PageFush::makeAllAvailable() {
    for (uint8_t& d : m_fushNum) d = 1;
}

KXScene* PageFush::__scene1() {
    PageFush* page = new PageFush();
    KXScene* scene = KXScene::create("PageFush", page, &PageFush::kx_clone);
    glint::autoreleased(page);
    kx_plist_remove_unused_png1(page);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(page);
    page->init();
    // The back key cannot skip the wheel: a spin heading for a digit drawn before would
    // otherwise be dodged, the attempt going on without the loss.
    page->setKeypadEnabled(false);
    return scene;
}

KXScene* PageFush::kx_clone() { return __scene1(); }

bool PageFush::init() {
    if (!Layer::init()) return false;
    // No hidden title picture behind the wheel: it would load the title page's whole sheet (a
    // 2048 x 2048 texture) in the middle of a level to show nothing.
    if (glint::Sprite* shot = kx_screen_sprite()) {
        shot->setColor(screen::kGrey);
        addChild(shot, kBackdropZ);
    }

    buildWheel();
    for (int i = 0; i < 10; ++i) {
        const char text[2] = {static_cast<char>('0' + i), '\0'};
        glint::Node* small =
            boardLabel(text, screen::kSmallFont, m_fushNum[i] ? screen::kGreen : screen::kRed);
        const glint::Point s = kx_pos_at(0.25 + 0.05 * i, 0.8);
        small->setPosition(s.x, s.y - 5);
        addChild(small, kRowZ);
        smallDigits_[i] = small;

        // All wheel digits share one point; the anchor below them puts them round a circle.
        glint::Node* big = boardLabel(text, screen::kBigFont, screen::kYellow);
        big->setAnchorPoint(glint::Point(0.5f, -1.2f));
        const glint::Point b = kx_pos_at(0.5, 0.4);
        big->setPosition(b.x, b.y - 5);
        big->setRotation(36.f * i);
        addChild(big, kDigitZ);
        bigDigits_[i] = big;
    }

    addHeaderPlate();

    kx_srand_now();
    spinLength_ = kx_rand() % 90 + 100;
    spinFrame_ = 0;
    schedule(&PageFush::my_up);
    if (PageData::shareData()->sound) glint::AudioEngine::shared().playEffect("music/fs_20.wav");
    return true;
}

void PageFush::buildWheel() {
    // The level shows through, dimmed further than its grey tint: the wheel is what counts now.
    glint::ColorLayer* dim = glint::ColorLayer::create(glint::Color4B{0, 0, 0, 110});
    addChild(dim, kDimZ);
    kx_cover_view(dim);

    // A title says what happens; the shuffle booster's disc is the wheel under the digits (the
    // digits turn round its middle); the board's exit marker points down at the digit that
    // counts. All of it from the sheets and fonts a level has loaded already.
    title_ = boardLabel("NO MOVES LEFT!", screen::kBigFont, screen::kYellow);
    title_->setPosition(kx_pos_at(0.5, 0.92));
    addChild(title_, kWheelZ);
    line_ = boardLabel("A digit not drawn yet plays on", screen::kSmallFont, screen::kWhite);
    line_->setPosition(kx_pos_at(0.5, 0.87));
    addChild(line_, kWheelZ);

    // The wheel's own face: its rim lies outside the ring the digits turn on.
    const glint::Point c = kx_pos_at(0.5, 0.4);
    const glint::Point middle(c.x, c.y - 5);
    KXSprite* disc = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p11-17.png");
    disc->setScale(kDiscRadius * 2 / std::max(1.f, disc->contentSize().width));
    disc->setPosition(middle);
    addChild(disc, kWheelZ);
    disc_ = disc;

    KXSprite* pointer = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "spr/p7-01-02.png");
    pointer->setScale(1.2f);
    pointer->setPosition(middle.x, middle.y + kDiscRadius + 14);
    pointer->runAction(glint::RepeatForever::create(
        glint::Sequence::create({glint::MoveBy::create(0.3f, glint::Vec2(0, -8)),
                                 glint::MoveBy::create(0.3f, glint::Vec2(0, 8))})));
    addChild(pointer, kPointerZ);
}

void PageFush::addHeaderPlate() {
    // One plate under the title, its line and the row of digits, so that they read over the
    // level's display beneath.
    glint::Rect box = title_->boundingBox();
    for (glint::Node* n : {line_, smallDigits_[0], smallDigits_[9]})
        box = box.unionWith(n->boundingBox());
    KXSprite* plate = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p5-20.png");
    const glint::Size art = plate->contentSize();
    if (art.width <= 0.f || art.height <= 0.f) return;
    // As wide as the screen shows, so that none of the display's captions peeks out beside it.
    // As wide as the canvas (less a margin), not the window: a wide window shows the wheel in
    // the middle, its plate with it.
    const float width = std::max(box.size.width + 2 * kPlateMargin.x, kx_pos_width() - 24.f);
    plate->setScaleX(width / art.width);
    plate->setPosition(kx_pos_mm(0, 0).x, box.midY());
    plate->setScaleY((box.size.height + 2 * kPlateMargin.y) / art.height);
    addChild(plate, kPlateZ);
    plate_ = plate;
}

void PageFush::my_up(float) {
    const uint32_t L = spinLength_, t = spinFrame_;
    for (glint::Node* d : bigDigits_) d->setOpacity(opacityAt(angleOf(d)));
    if (t < L) {
        float s;
        if (t >= L / 4 && t <= 3 * L / 4) s = 10.f;
        else if (t < L / 4) s = static_cast<float>(t * 10) * 4.0f / static_cast<float>(L);
        else s = static_cast<float>((L - t) * 10) * 4.0f / static_cast<float>(L);
        if (s < 0.1f) s = 0.2f;
        for (glint::Node* d : bigDigits_) d->setRotation(d->rotation() + s);
        disc_->setRotation(disc_->rotation() + s);
    } else {
        int found = -1;
        for (int i = 0; i < 10 && found < 0; ++i) {
            const int a = angleOf(bigDigits_[i]);
            if (a <= 9 || a >= 351) found = i;
        }
        if (found < 0) {
            // Creep a degree a frame until a digit reaches the top.
            for (glint::Node* d : bigDigits_) {
                d->setRotation(static_cast<float>((angleOf(d) + 1) % 360));
                d->setOpacity(opacityAt(angleOf(d)));
            }
            disc_->setRotation(disc_->rotation() + 1.f);
        } else {
            land(found);
        }
    }
    ++spinFrame_;
}

void PageFush::land(int i) {
    unschedule(&PageFush::my_up);
    stopped_ = i;
    const bool available = m_fushNum[i] != 0;
    for (int j = 0; j < 10; ++j) {
        glint::Node* big = bigDigits_[j];
        glint::Node* small = smallDigits_[j];
        if (j != i) {
            big->setOpacity(0);
            if (m_fushNum[j]) small->runAction(glint::TintTo::create(0.13f, screen::kGreen));
            else small->runAction(glint::FadeOut::create(0.5f));
            continue;
        }
        big->setRotation(0.f);
        big->setOpacity(255);
        if (available) {
            big->setColor(screen::kGreen);
            big->setAnchorPoint(glint::Point(0.5f, 0.5f));
            const float own = big->contentSize().height;
            const float ratio = own > 0 ? small->contentSize().height / own : 1.f;
            big->runAction(glint::Spawn::create(
                {glint::MoveTo::create(0.5f, small->position()),
                 glint::Sequence::create({glint::ScaleTo::create(0.25f, 1.2f),
                                          glint::ScaleTo::create(0.25f, ratio)})}));
            small->runAction(glint::FadeOut::create(0.4f));
        } else {
            big->setColor(screen::kRed);
            big->runAction(glint::Sequence::create(
                {glint::FadeOut::create(0.1f), glint::FadeIn::create(0.1f),
                 glint::FadeOut::create(0.1f), glint::FadeIn::create(0.1f),
                 glint::FadeOut::create(0.1f), glint::FadeIn::create(0.1f)}));
        }
    }
    if (available) {
        m_fushNum[i] = 0;
    } else {
        makeAllAvailable();
        PageGame::wheelLost();
    }
    scheduleOnce(
        glint::ScheduleKey(&PageFush::gotogame), [this](float) { gotogame(); }, 0.5f);
}

void PageFush::gotogame() {
    __kx_pop_to(__FILE__, __LINE__, "PageGame", false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}
