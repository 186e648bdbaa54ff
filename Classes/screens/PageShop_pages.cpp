// PageShop: building the pages. Every element is placed against its page's background by the
// layout's designed offsets, so a page keeps its shape wherever the background lands.
#include "PageShop.h"

#include "board/JXaction_class.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_parts.h"

#include "glint/actions.h"
#include "glint/audio.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kBigBackground = "p10-02.png1";
constexpr const char* kSmallBackground = "p28-02.png1";
constexpr glint::Color3B kAmount{255, 113, 113};
constexpr glint::Color3B kGoldPrice{0, 228, 255};

// Draw orders on a page, bottom to top: its background, the pictures drawn on it, a notice's
// icon, the tiles, offers and buttons with their sparkles, the labels on them, the wallet's
// plates and numbers, the close button.
constexpr int kBackgroundZ = -9, kPictureZ = -3, kIconZ = 1, kChoiceZ = 3, kOnChoiceZ = 4,
              kOnPackZ = 5, kPlateZ = 9, kPlateTextZ = 10, kCloseZ = 12;

// The booster page headers, k = 0..5 (there is no p25).
constexpr const char* kHeaders[6] = {"p21-01.png1", "p22-01.png1", "p23-01.png1",
                                     "p24-01.png1", "p26-01.png1", "p27-01.png1"};

// Something of the page placed against its background by the layout.
template <class N>
N* place(glint::Layer* page, glint::Node* background, const char* backgroundName, const char* name,
         N* node, int z, int tag = glint::Node::kNoTag) {
    kx_a_to_b(backgroundName, background, name, node);
    page->addChild(node, z, tag);
    return node;
}

// A label at a node's position plus an offset.
KXLabelBMFont* labelAt(glint::Layer* page, glint::Node* node, glint::Vec2 offset,
                       const std::string& text, glint::Color3B colour, float scale, int z,
                       int tag = glint::Node::kNoTag) {
    KXLabelBMFont* l = screen::label(text.c_str(), screen::kSmallFont, colour);
    l->setScale(scale);
    l->setPosition(node->position() + offset);
    page->addChild(l, z, tag);
    return l;
}

// A padlock swinging between +angle and -angle, 0.6 s each way.
KXSprite* swingingLock(float angle) {
    KXSprite* lock = screen::picture("p11-15.png");
    lock->setAnchorPoint(glint::Point(0.5f, 0.9f));
    lock->runAction(glint::RepeatForever::create(glint::Sequence::create(
        {glint::RotateTo::create(0.6f, angle), glint::RotateTo::create(0.6f, -angle)})));
    return lock;
}

}  // namespace

glint::Layer* PageShop::allBg(glint::Layer** layerOut, int kind, glint::Node** backgroundOut,
                              bool big) {
    glint::Layer* page = glint::Layer::create();
    const char* backgroundName = big ? kBigBackground : kSmallBackground;
    KXSprite* background = screen::picture(backgroundName);
    page->addChild(background, kBackgroundZ);
    const char* closeName = big ? "p10-01.png1" : "p28-01.png1";
    KXMenu* close = place(page, background, backgroundName, closeName,
                          screen::button(closeName, this, &PageShop::CallBack), kCloseZ, kind);
    close->setTag(kind);
    JXaction_class::action1(close, 0, true);
    JXaction_class::lizi(page, close->position(), kCloseZ);
    if (big && kind != kOverviewPage) {
        const char* wallet[2] = {"p18-01.png1", "p18-02.png1"};
        for (int i = 0; i < 2; ++i) {
            KXSprite* plate = place(page, background, backgroundName, wallet[i],
                                    screen::picture(wallet[i]), kPlateZ);
            labelAt(page, plate, glint::Vec2(15.f, 0.f), "", screen::kYellow, 1.f, kPlateTextZ,
                    i == 0 ? kGoldTag : kJewelTag);
        }
    }
    if (layerOut) *layerOut = page;
    if (backgroundOut) *backgroundOut = background;
    return page;
}

glint::Layer* PageShop::GetBegin() {
    glint::Node* background = nullptr;
    glint::Layer* page = allBg(nullptr, kOverviewPage, &background, true);
    const PlayerRecord& r = *PageData::shareData();
    char name[16];
    for (int k = 0; k < 6; ++k) {
        std::snprintf(name, sizeof name, "p19-%02d.png1", k + 1);
        KXMenu* tile = place(page, background, kBigBackground, name,
                             screen::button(name, this, &PageShop::call_npro), kChoiceZ, 260 + k);
        tile->setTag(260 + k);
        JXaction_class::action1(tile, 0.1f * k, true);
        JXaction_class::lizi(page, tile->position(), kChoiceZ);
        KXLabelBMFont* stock =
            labelAt(page, tile, glint::Vec2(49.f, -23.f), std::to_string(r.boosters[k]),
                    screen::kWhite, 1.f, kOnChoiceZ, kStockTag + k);
        stock->setVisible(r.boosterUnlocked[k] != 0);
        if (!r.boosterUnlocked[k]) {
            KXSprite* lock = swingingLock(60.f);
            lock->setPosition(tile->position() + glint::Vec2(30.f, -10.f));
            page->addChild(lock, kOnChoiceZ, kLockTag + k);
        }
    }
    up_goldjewe(page);
    return page;
}

glint::Layer* PageShop::GetLives() {
    glint::Node* background = nullptr;
    glint::Layer* page = allBg(nullptr, kLivesPage, &background, true);
    place(page, background, kBigBackground, "p20-01.png1", screen::picture("p20-01.png1"),
          kPictureZ);
    const char* names[2] = {"p20-02.png1", "p20-03.png1"};
    const int lives = sGetLives();
    for (int pack = 0; pack < 2; ++pack) {
        KXMenu* offer = place(page, background, kBigBackground, names[pack],
                              screen::button(names[pack], this, &PageShop::call_live), kChoiceZ);
        offer->setTag(kRefillTag + pack);
        JXaction_class::lizi(page, offer->position(), kChoiceZ);
        std::string amount, price;
        getNum(kLivesKind, pack, &amount);
        getPrice(kLivesKind, pack, &price);
        labelAt(page, offer, glint::Vec2(-178.f, -5.f), amount, kAmount, 1.2f, kOnChoiceZ);
        labelAt(page, offer, glint::Vec2(22.f, -5.f), price, screen::kYellow, 1.3f, kOnChoiceZ);
        // A stock too high for the offer shows it grey (the big pack only from 10 on).
        if (lives > (pack == 0 ? 6 : 9)) {
            offer->setCascadeColorEnabled(true);
            offer->setColor(screen::kGrey);
        }
    }
    up_goldjewe(page);
    return page;
}

glint::Layer* PageShop::GetProp(int kind) {
    glint::Node* background = nullptr;
    glint::Layer* page = allBg(nullptr, kind, &background, true);
    const int k = kind - 4;
    const char* header = kHeaders[k >= 0 && k < 6 ? k : 0];
    place(page, background, kBigBackground, header, screen::picture(header), kChoiceZ);
    char name[16];
    for (int pack = 1; pack <= 3; ++pack) {
        std::snprintf(name, sizeof name, "p21-%02d.png1", pack + 1);
        KXMenu* offer = place(page, background, kBigBackground, name,
                              screen::button(name, this, &PageShop::call_prop), kOnChoiceZ);
        offer->setTag(256 + 16 * pack + kind);
        std::string amount, price;
        getNum(kind, pack, &amount);
        getPrice(kind, pack, &price);
        labelAt(page, offer, glint::Vec2(25.f, -5.f), price, kGoldPrice, 1.4f, kOnPackZ);
        labelAt(page, offer, glint::Vec2(-185.f, -5.f), amount, kAmount, 1.4f, kOnPackZ);
    }
    up_goldjewe(page);
    return page;
}

glint::Layer* PageShop::bUlock(int kind) {
    glint::Node* background = nullptr;
    glint::Layer* page = allBg(nullptr, kind, &background, false);
    place(page, background, kSmallBackground, "p28-03.png1", screen::picture("p28-03.png1"),
          kPictureZ);
    KXMenu* unlock = place(page, background, kSmallBackground, "p28-04.png1",
                           screen::button("p28-04.png1", this, &PageShop::call_bu), kChoiceZ);
    unlock->setTag(256 + kind);
    JXaction_class::lizi(page, unlock->position(), kOnChoiceZ);
    std::string price;
    getPrice(kind, 0, &price);
    labelAt(page, unlock, glint::Vec2(50.f, 0.f), price, screen::kRed, 1.15f, kOnChoiceZ);
    return page;
}

glint::Layer* PageShop::eUlock(int kind) {
    if (PageData::shareData()->sound) glint::AudioEngine::shared().playEffect("music/fs_18.wav");
    glint::Node* background = nullptr;
    glint::Layer* page = allBg(nullptr, kind, &background, false);
    place(page, background, kSmallBackground, "p28-05.png1", screen::picture("p28-05.png1"),
          kPictureZ);
    KXMenu* ok = place(page, background, kSmallBackground, "p28-06.png1",
                       screen::button("p28-06.png1", this, &PageShop::CallBack), kChoiceZ);
    ok->setTag(kNoticeOkTag);
    JXaction_class::lizi(page, ok->position(), kChoiceZ);
    char name[16];
    std::snprintf(name, sizeof name, "p11-%02d.png", kind);
    KXSprite* icon = screen::picture(name);
    icon->setPosition(background->position() + glint::Vec2(0.f, 60.f));
    page->addChild(icon, kIconZ);
    if (kind >= 4 && kind <= 9) PageData::shareData()->tipsDue |= 1u << (kind - 3);
    return page;
}

void PageShop::up_goldjewe(glint::Layer* page) {
    if (!page) return;
    const PlayerRecord& r = *PageData::shareData();
    if (auto* gold = dynamic_cast<KXLabelBMFont*>(page->childByTag(kGoldTag)))
        screen::setNumber(gold, r.gold);
    if (auto* jewels = dynamic_cast<KXLabelBMFont*>(page->childByTag(kJewelTag)))
        screen::setNumber(jewels, r.jewels);
    for (int k = 0; k < 6; ++k) {
        if (!r.boosterUnlocked[k]) continue;
        if (auto* stock = dynamic_cast<KXLabelBMFont*>(page->childByTag(kStockTag + k))) {
            screen::setNumber(stock, r.boosters[k]);
            stock->setVisible(true);
        }
        page->removeChildByTag(kLockTag + k);
    }
}
