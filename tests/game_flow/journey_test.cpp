// The whole road a new player takes, through touches and frames only: the title page, the map,
// level 1's panel, the level played by the bot to its won panel, "next level", the marker's walk
// on to level 2 and its panel; then the game ends and starts again on the same data folder.
#include "game_fixture.h"

#include "KXMenu.h"
#include "KXSprite.h"
#include "screen_player.h"
#include "screens/PageFirst.h"
#include "screens/PageGame.h"
#include "screens/PageMain.h"

#include "glint/sprite_frame_cache.h"

namespace {

// Exit codes of the first run, so a failure says where the road broke.
enum Road {
    kArrived = 0,
    kNoMap = 10,
    kNoPanel,
    kNoLevel,
    kNotWon,
    kNoNextButton,
    kNoWalk,
    kWrongLevel,
};

}  // namespace

TEST_F(GameTest, ANewPlayerWinsLevelOneAndTheMapOpensLevelTwoAcrossARestart) {
    const int firstRun = runProcess([&] {
        launch();
        PageMain* map = mapFromTitle();
        if (!map) return int(kNoMap);
        frames(120);
        tapNode(map->map()->childByTag(0));
        if (!until([&] { return map->levelPanel() != nullptr; }, 120)) return int(kNoPanel);
        frames(30);
        tapNode(map->panelPlayButton());
        frames(2);
        if (screenName() != "PageGame") return int(kNoLevel);

        ScreenPlayer player(AttemptDef{});
        for (int f = 0; f < 60 * 60 * 10 && player.step(); ++f) frames(1);
        if (player.endedOn() != "won") return int(kNotWon);
        frames(120);  // the stars have popped in
        PageGame* level = page<PageGame>();
        glint::Node* next =
            level && level->panel() ? level->panel()->childByTag(PageGame::kNextTag) : nullptr;
        if (!next) return int(kNoNextButton);
        tapNode(next);
        frames(2);

        map = page<PageMain>();
        if (!map) return int(kNoMap);
        if (!until([&] { return map->levelPanel() != nullptr; }, 60 * 8)) return int(kNoWalk);
        const glint::Point marker = map->marker()->position(), two = map->levelPoint(1);
        if (record().level != 1 || std::abs(marker.x - two.x) > 1.f ||
            std::abs(marker.y - (two.y + 60.f)) > 1.f)
            return int(kWrongLevel);
        return int(kArrived);
    });
    ASSERT_EQ(firstRun, kArrived);

    const int secondRun = runProcess([&] {
        launch();
        PageMain* map = mapFromTitle();
        if (!map) return 10;
        if (!dynamic_cast<KXMenu*>(map->map()->childByTag(1))) return 11;  // level 2 is open
        if (dynamic_cast<KXMenu*>(map->map()->childByTag(2))) return 12;   // level 3 is not
        // Level 1's star ribbon shows the stars it was won with.
        int stars = 0;
        for (int m = 0; m < PlayerRecord::kModes; ++m)
            stars = std::max<int>(stars, record().stars[PlayerRecord::tableIndex(m, 0)]);
        if (stars < 1) return 13;
        char name[24];
        std::snprintf(name, sizeof name, "p3-08-%02d.png", stars + 1);
        glint::SpriteFrame* ribbon = glint::SpriteFrameCache::shared().spriteFrameByName(name);
        const glint::Point under = map->levelPoint(0) + glint::Vec2(0.f, -35.f);
        for (glint::Node* n : map->map()->children())
            if (auto* s = dynamic_cast<KXSprite*>(n); s && s->position() == under)
                return ribbon && s->frame() == ribbon ? 0 : 14;
        return 15;
    });
    EXPECT_EQ(secondRun, 0);
}
