// PageShop: the shop — gold buys boosters and unlocks them early, jewels buy lives. It is a stack
// of pop-up pages over a grey picture of the screen below: the page the record's shopPage names
// opens first, each choice pops the current page down and a new one up, and the close buttons
// walk down the stack until the shop returns to the screen shopReturn names. It also shows the
// notice that a booster was just unlocked. Everything bought goes into the record and is saved
// at once; a price above the balance buys nothing and changes nothing.
//
// The static lives rules belong here too, and every screen calls them: lives come back one per
// 300 s of wall-clock time up to the ceiling maxLives, and a lost level spends one. The
// regeneration state is the record's lives, maxLives and lifeTimer; it advances only when
// sGetLives() runs. lifeTimer moves on by whole periods, so the remainder of a partly elapsed
// period is kept and the countdown stays on the 300-second grid.
//
// lifeTimer is a signed 32-bit second in the record, and the clock passes its range in 2038:
// the record keeps the clock's low 32 bits, and the time since the period began is read as the
// difference of those bits taken as a signed 32-bit number. That is the real elapsed time for
// any period shorter than 68 years, on either side of the wrap (and for a clock set back, which
// reads as a negative elapsed time). A period that would begin on a second whose low bits are 0
// (0 means "no period") begins one second later.
//
// Depends on: the framework's scene stack, geometry, buttons, labels and screenshots; the
// effects library; the click guard; the record. The class is split into PageShop.cpp (the
// scene, the page stack and leaving), PageShop_pages.cpp (building the pages),
// PageShop_buy.cpp (the catalogue and the purchases) and PageShop_lives.cpp (the lives rules).
#pragma once

#include "board/h_class.h"

#include "glint/layer.h"

#include <cstdint>
#include <string>

class KXMenu;
class KXScene;
class hNode;
struct PlayerRecord;
namespace glint {
class FiniteTimeAction;
}

class PageShop : public glint::Layer {
  public:
    // ------------------------------------------------------------------ lives rules
    static constexpr int kLifePeriod = 300;

    // Brings the player's lives up to date with the wall clock and returns the stock.
    static int sGetLives();
    // Seconds until the next life (0 when no period runs).
    static int sGetTime();
    // Spends one life (never below 0) and starts a period when none runs. The caller saves.
    static void sSubLives();

    // The same three rules on a given record at a given wall-clock second.
    static int sGetLives(PlayerRecord& record, int64_t now);
    static int sGetTime(PlayerRecord& record, int64_t now);
    static void sSubLives(PlayerRecord& record, int64_t now);

    // ------------------------------------------------------------------ catalogue
    // Item kinds: 3 lives (paid in jewels), 4-9 booster kind - 4 (paid in gold). Pack 0 of a
    // booster is its early unlock, packs 1-3 its three sizes; lives have the refill (pack 0)
    // and the big pack (pack 1, which also lifts the ceiling to 9).
    static constexpr int kLivesKind = 3;
    // Page codes of shopPage.
    static constexpr int kOverviewPage = 0, kLivesPage = 3, kBoosterPage = 4, kOfferPage = 20,
                         kNoticePage = 260;
    // Where the shop returns to (shopReturn).
    static constexpr int kReturnToMap = 0, kReturnToLevel = 1, kReturnToLives = 2;
    // Button tags.
    static constexpr int kRefillTag = 4097, kBigPackTag = 4098, kNoticeOkTag = 256;
    static constexpr int kGoldTag = 28673, kJewelTag = 28674, kStockTag = 28675, kLockTag = 32771;
    // The overview's stock badges, one per booster; the lives page's header and its hearts.
    static constexpr int kBadgeTag = 32781, kLivesHeaderTag = 32791, kLifeSlotTag = 32792;
    static constexpr int kMostLifeSlots = 9;
    // The answer to a press of a pack, on the page above the button.
    static constexpr int kAnswerTag = 32802;

    // The price of a pack (the big lives pack costs 400 until the ceiling is 9, then 150); text
    // receives "%d" of it. 0 for a kind or pack outside the catalogue.
    static int getPrice(int kind, int pack, std::string* text = nullptr);
    // A booster's name as its shop tile shows it.
    static const char* boosterName(int k);
    // The amount of a pack; text receives "X %d" of it.
    static int getNum(int kind, int pack, std::string* text = nullptr);

    // ------------------------------------------------------------------ screen
    // The shop in a scene-stack entry named "PageShop" (autoreleased).
    static KXScene* __scene1();
    static KXScene* kx_clone();
    // The launch preamble with the shop's factory; callers set shopPage and shopReturn first and
    // push the result.
    static KXScene* __scene2(const char* file, int line);

    bool init() override;
    void keyBackClicked() override;

    // The page actions: pop up (to 1.2, 0.9, 1 in 0.1 s each) and down (to nothing in 0.25 s).
    static glint::FiniteTimeAction* BlowUp();
    static glint::FiniteTimeAction* BlowDwon();

    // A page's frame: a big or small background, the close button (tagged kind) and, on a big
    // page other than the overview, the wallet. Returns the layer; the background goes to
    // *backgroundOut.
    glint::Layer* allBg(glint::Layer** layerOut, int kind, glint::Node** backgroundOut, bool big);
    glint::Layer* GetBegin();
    glint::Layer* GetLives();
    glint::Layer* GetProp(int kind);
    glint::Layer* bUlock(int kind);
    glint::Layer* eUlock(int kind);
    // The lives page's hearts: one for each life in stock, a hollow one for each still to come.
    void showLives(glint::Layer* page);
    // Rewrites a page's wallet and booster texts (and the lives page's hearts); unlocked
    // boosters lose their padlock.
    void up_goldjewe(glint::Layer* page);
    // Drops the pages that are closing.
    void clear_layer();

    void CallBack(KXMenu* button);
    void call_npro(KXMenu* button);
    void call_prop(KXMenu* button);
    void call_bu(KXMenu* button);
    void call_live(KXMenu* button);
    // Leaves for the screen shopReturn names.
    void doback();
    // Says above the button what a press bought, or what the player is short of (on the page,
    // for a moment).
    void answer(KXMenu* button, const std::string& text, bool bought);

    // ------------------------------------------------------------------ what a test looks at
    int pagesInUse() const { return depth; }
    int pageCount() const { return pages.size(); }
    glint::Layer* pageAt(int i) { return i >= 0 && i < pages.size() ? pages[i] : nullptr; }
    glint::Layer* topPage() { return pageAt(depth - 1); }
    hNode* clickGuard() const { return guard; }

  private:
    // The page a page code names.
    glint::Layer* pageFor(int code);
    // Shows a new page on top of the stack.
    void openPage(glint::Layer* page, int z);

    hc_queue<glint::Layer*> pages;
    int depth = 0;
    hNode* guard = nullptr;
};
