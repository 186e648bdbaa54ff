// PageShop: the catalogue and the purchases. A purchase changes exactly what its price and its
// content name (the balance it is paid from, the stock or ceiling it fills, an unlock) and saves
// the record before anything else happens; a price above the balance buys nothing.
#include "PageShop.h"

#include "KXMenu.h"
#include "board/hNode.h"
#include "record/PageData.h"
#include "screen_parts.h"

#include "glint/actions.h"

#include <cstdio>

namespace {

// The unlock notice opens at 4, over the pages (3); the booster's own page waits at 5, shrunk
// to nothing until the notice is closed.
constexpr int kNoticeZ = 4, kBoosterPageZ = 5;

constexpr int kFirstKind = 3, kLastKind = 9, kPacks = 4;

// [pack][kind - 3]: lives, then boosters 0-5.
constexpr int kPrice[kPacks][7] = {
    {100, 200, 200, 200, 200, 200, 200},
    {150, 100, 140, 100, 100, 100, 140},
    {400, 200, 280, 200, 200, 200, 280},
    {0, 350, 470, 350, 350, 350, 470},
};
constexpr int kNum[kPacks][7] = {
    {6, 8, 4, 8, 8, 8, 4},
    {9, 3, 3, 3, 3, 3, 3},
    {0, 8, 8, 8, 8, 8, 8},
    {0, 14, 14, 14, 14, 14, 14},
};

bool inCatalogue(int kind, int pack) {
    return kind >= kFirstKind && kind <= kLastKind && pack >= 0 && pack < kPacks;
}

// The big lives pack is dearer until it has lifted the ceiling once.
int pricePack(int kind, int pack) {
    if (kind == PageShop::kLivesKind && pack == 1 && PageData::shareData()->maxLives <= 8) return 2;
    return pack;
}

void save() { PageData::shareInstance()->save(); }

// The shop's answer to a press of a pack: what was bought, or what the player is short of.
constexpr glint::Color3B kBoughtColour{90, 255, 120}, kShortColour{255, 120, 120};
constexpr glint::Vec2 kAnswerOffset{0.f, 62.f};
constexpr float kAnswerShown = 0.9f;
constexpr int kAnswerZ = 20;

}  // namespace

void PageShop::answer(KXMenu* button, const std::string& text, bool bought) {
    glint::Layer* page = topPage();
    if (!page || !button) return;
    page->removeChildByTag(kAnswerTag);
    KXLabelBMFont* l =
        screen::label(text.c_str(), screen::kSmallFont, bought ? kBoughtColour : kShortColour);
    screen::putOnPlate(l, "p28-12.png", glint::Vec2(16.f, 6.f));
    l->setPosition(button->position() + kAnswerOffset);
    l->setScale(0.f);
    l->runAction(glint::Sequence::create(
        {glint::ScaleTo::create(0.1f, 1.1f), glint::ScaleTo::create(0.1f, 1.f),
         glint::DelayTime::create(kAnswerShown), glint::FadeOut::create(0.3f),
         glint::RemoveSelf::create()}));
    page->addChild(l, kAnswerZ, kAnswerTag);
}

int PageShop::getPrice(int kind, int pack, std::string* text) {
    const int price =
        inCatalogue(kind, pack) ? kPrice[pricePack(kind, pack)][kind - kFirstKind] : 0;
    if (text) *text = std::to_string(price);
    return price;
}

int PageShop::getNum(int kind, int pack, std::string* text) {
    const int amount = inCatalogue(kind, pack) ? kNum[pack][kind - kFirstKind] : 0;
    if (text) *text = "X " + std::to_string(amount);
    return amount;
}

void PageShop::call_prop(KXMenu* button) {
    if (!guard->lock(true)) return;
    const int kind = button->tag() & 15, pack = (button->tag() >> 4) & 15;
    if (kind < 4 || kind > kLastKind) return;
    PlayerRecord& r = *PageData::shareData();
    const int price = getPrice(kind, pack);
    if (r.gold < price) return answer(button, "Not enough gold", false);
    r.gold -= price;
    PlayerRecord::credit(r.boosters[kind - 4], getNum(kind, pack));
    save();
    clear_layer();
    up_goldjewe(topPage());
    answer(button, "+" + std::to_string(getNum(kind, pack)) + " " + boosterName(kind - 4), true);
}

void PageShop::call_live(KXMenu* button) {
    if (!guard->lock(true)) return;
    const int pack = button->tag() - kRefillTag;
    if (pack != 0 && pack != 1) return;
    const int lives = sGetLives();
    if (lives > (pack == 0 ? 6 : 8)) return;
    PlayerRecord& r = *PageData::shareData();
    const int price = getPrice(kLivesKind, pack);
    if (r.jewels < price) return answer(button, "Not enough jewels", false);
    r.jewels -= price;
    PlayerRecord::credit(r.lives, getNum(kLivesKind, pack));
    if (pack == 1) r.maxLives = 9;
    save();
    clear_layer();
    up_goldjewe(topPage());
    answer(button, "+" + std::to_string(getNum(kLivesKind, pack)) + " lives", true);
}

void PageShop::call_bu(KXMenu* button) {
    if (!guard->lock(true)) return;
    const int kind = button->tag() & 15;
    if (kind < 4 || kind > kLastKind || depth < 1) return;
    PlayerRecord& r = *PageData::shareData();
    const int price = getPrice(kind, 0);
    if (r.gold < price) return answer(button, "Not enough gold", false);
    r.boosterUnlocked[kind - 4] = 1;
    r.gold -= price;
    PlayerRecord::credit(r.boosters[kind - 4], getNum(kind, 0));

    clear_layer();
    // The offer makes way for the booster's own page, hidden under the unlock notice until the
    // notice is closed; the offer itself goes on the closing end of the stack.
    glint::Layer* offer = pages.pop_back();
    offer->runAction(BlowDwon());
    glint::Layer* boosterPage = GetProp(kind);
    boosterPage->setPosition(0.f, 0.f);
    boosterPage->setScale(0.f);
    addChild(boosterPage, kBoosterPageZ);
    pages.push_back(boosterPage);
    openPage(eUlock(kind), kNoticeZ);
    pages.push_back(offer);
    // With the tip eUlock marked as due.
    save();
    guard->holdFor(0.3f);
}
