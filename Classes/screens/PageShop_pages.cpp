// PageShop: building the pages. Every element is placed against its page's background by the
// layout's designed offsets, so a page keeps its shape wherever the background lands.
#include "PageShop.h"

#include "board/JXaction_class.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_parts.h"

#include "glint/actions.h"
#include "glint/audio.h"

#include <algorithm>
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
    // Sets the position before the node joins the page. Callers rely on that position afterwards
    // for labels, padlocks and effects.
    kx_a_to_b(backgroundName, background, name, node);
    page->addChild(node, z, tag);
    return node;
}

// Room for the numbers: a price or an amount on its cushion, the wallet's numbers right of
// their icons, a booster's stock on its badge, the unlock price on its button.
constexpr float kCushionWidth = 80.f, kWalletWidth = 128.f, kStockWidth = 30.f,
                kUnlockPriceWidth = 78.f;
// The wallet's numbers stand in the middle of the field right of the plate's icon.
constexpr glint::Vec2 kWalletNumber{28.f, 0.f};
// The unlock offer's booster: its icon in the middle of the offer's picture, its name below.
constexpr glint::Vec2 kOfferIcon{0.f, 2.f}, kOfferName{0.f, -60.f};
// The row of lives in the middle of the lives page's header.
constexpr glint::Vec2 kLifeRow{0.f, 0.f};

// A label at a node's position plus an offset, at `scale` unless it must be smaller to fit
// maxWidth.
KXLabelBMFont* labelAt(glint::Layer* page, glint::Node* node, glint::Vec2 offset,
                       const std::string& text, glint::Color3B colour, float scale, int z,
                       float maxWidth, int tag = glint::Node::kNoTag) {
    KXLabelBMFont* l = screen::label(text.c_str(), screen::kSmallFont, colour);
    screen::fitWidth(l, maxWidth, scale);
    l->setPosition(node->position() + offset);
    page->addChild(l, z, tag);
    return l;
}

// A padlock swinging between +angle and -angle, 0.6 s each way.
KXSprite* swingingLock(float angle) {
    // The anchor near the top edge makes the lock swing as if hung from its shackle. The caller
    // still has to position it and add it to a page.
    KXSprite* lock = screen::picture("p11-15.png");
    lock->setAnchorPoint(glint::Point(0.5f, 0.9f));
    lock->runAction(glint::RepeatForever::create(glint::Sequence::create(
        {glint::RotateTo::create(0.6f, angle), glint::RotateTo::create(0.6f, -angle)})));
    return lock;
}

}  // namespace

const char* PageShop::boosterName(int k) {
    static constexpr const char* kNames[6] = {"LINE BLAST", "COLOUR BOMB",  "AREA BOMB",
                                              "MAGIC WAND", "DOUBLE SCORE", "SHUFFLE"};
    return k >= 0 && k < 6 ? kNames[k] : "";
}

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
    if (big) {
        const char* wallet[2] = {"p18-01.png1", "p18-02.png1"};
        for (int i = 0; i < 2; ++i) {
            KXSprite* plate = place(page, background, backgroundName, wallet[i],
                                    screen::picture(wallet[i]), kPlateZ);
            labelAt(page, plate, kWalletNumber, "", screen::kYellow, 1.f, kPlateTextZ, kWalletWidth,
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
    place(page, background, kBigBackground, "p19-07.png1", screen::picture("p19-07.png1"),
          kChoiceZ);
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
                    screen::kWhite, 1.f, kOnChoiceZ, kStockWidth, kStockTag + k);
        stock->setVisible(r.boosterUnlocked[k] != 0);
        // The badge shows with the number (a locked booster has none).
        KXSprite* badge = screen::picture("p19-08.png");
        badge->setPosition(stock->position());
        badge->setVisible(r.boosterUnlocked[k] != 0);
        page->addChild(badge, kChoiceZ, kBadgeTag + k);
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
          kPictureZ, kLivesHeaderTag);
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
        labelAt(page, offer, glint::Vec2(-178.f, -5.f), amount, kAmount, 1.2f, kOnChoiceZ,
                kCushionWidth);
        labelAt(page, offer, glint::Vec2(22.f, -5.f), price, screen::kYellow, 1.3f, kOnChoiceZ,
                kCushionWidth);
        // A stock too high for the offer shows it grey (the big pack only from 10 on).
        if (lives > (pack == 0 ? 6 : 9)) {
            screen::makeTintable(offer);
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
        labelAt(page, offer, glint::Vec2(25.f, -5.f), price, kGoldPrice, 1.4f, kOnPackZ,
                kCushionWidth);
        labelAt(page, offer, glint::Vec2(-185.f, -5.f), amount, kAmount, 1.4f, kOnPackZ,
                kCushionWidth);
    }
    up_goldjewe(page);
    return page;
}

glint::Layer* PageShop::bUlock(int kind) {
    glint::Node* background = nullptr;
    glint::Layer* page = allBg(nullptr, kind, &background, false);
    KXSprite* offer = place(page, background, kSmallBackground, "p28-03.png1",
                            screen::picture("p28-03.png1"), kPictureZ);
    // The offer says which booster it unlocks: its icon and its name.
    char name[16];
    std::snprintf(name, sizeof name, "p11-%02d.png", kind);
    KXSprite* icon = screen::picture(name);
    icon->setScale(0.8f);
    icon->setPosition(offer->position() + kOfferIcon);
    page->addChild(icon, kIconZ);
    labelAt(page, offer, kOfferName, boosterName(kind - 4), screen::kYellow, 1.f, kIconZ, 360.f);
    KXMenu* unlock = place(page, background, kSmallBackground, "p28-04.png1",
                           screen::button("p28-04.png1", this, &PageShop::call_bu), kChoiceZ);
    unlock->setTag(256 + kind);
    JXaction_class::lizi(page, unlock->position(), kOnChoiceZ);
    std::string price;
    getPrice(kind, 0, &price);
    labelAt(page, unlock, glint::Vec2(50.f, 0.f), price, screen::kRed, 1.15f, kOnChoiceZ,
            kUnlockPriceWidth);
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

void PageShop::showLives(glint::Layer* page) {
    glint::Node* header = page->childByTag(kLivesHeaderTag);
    if (!header) return;
    for (int i = 0; i <= kMostLifeSlots; ++i) page->removeChildByTag(kLifeSlotTag + i);
    // The stock as it stands (the page brought it up to date when it opened): counting the
    // lives again here would change the record after a purchase saved it.
    const PlayerRecord& r = *PageData::shareData();
    const int lives = std::max(0, static_cast<int>(r.lives));
    const int slots = std::clamp(static_cast<int>(r.maxLives), 1, kMostLifeSlots);
    // Six hearts stand wide apart, nine closer and smaller; lives bought beyond the ceiling
    // are counted after the row.
    const float step = slots <= 6 ? 64.f : 46.f, scale = slots <= 6 ? 1.f : 0.8f;
    const glint::Point middle = header->position() + kLifeRow;
    KXLabelBMFont* more = nullptr;
    if (lives > slots) {
        more = screen::label(("+" + std::to_string(lives - slots)).c_str(), screen::kSmallFont,
                             screen::kYellow);
        screen::fitWidth(more, 56.f);
    }
    const float extra = more ? more->contentSize().width * more->scale() + 8.f : 0.f;
    const float left = middle.x - (slots * step + extra) * 0.5f;
    for (int i = 0; i < slots; ++i) {
        KXSprite* heart = screen::picture(i < lives ? "p20-04.png" : "p20-05.png");
        heart->setScale(scale);
        heart->setPosition(left + (i + 0.5f) * step, middle.y);
        page->addChild(heart, kPictureZ + 1, kLifeSlotTag + i);
    }
    if (more) {
        more->setPosition(left + slots * step + extra * 0.5f + 4.f, middle.y);
        page->addChild(more, kPictureZ + 1, kLifeSlotTag + kMostLifeSlots);
    }
}

void PageShop::up_goldjewe(glint::Layer* page) {
    if (!page) return;
    showLives(page);
    const PlayerRecord& r = *PageData::shareData();
    if (auto* gold = dynamic_cast<KXLabelBMFont*>(page->childByTag(kGoldTag)))
        screen::setNumber(gold, r.gold, kWalletWidth);
    if (auto* jewels = dynamic_cast<KXLabelBMFont*>(page->childByTag(kJewelTag)))
        screen::setNumber(jewels, r.jewels, kWalletWidth);
    for (int k = 0; k < 6; ++k) {
        if (!r.boosterUnlocked[k]) continue;
        if (auto* stock = dynamic_cast<KXLabelBMFont*>(page->childByTag(kStockTag + k))) {
            screen::setNumber(stock, r.boosters[k], kStockWidth);
            stock->setVisible(true);
        }
        if (glint::Node* badge = page->childByTag(kBadgeTag + k)) badge->setVisible(true);
        page->removeChildByTag(kLockTag + k);
    }
}
