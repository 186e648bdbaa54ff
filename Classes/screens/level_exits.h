// level_exits: the roads out of the in-level screen and its panels — to the map, to the shop,
// to the lives page and into a level again. Every screen that leaves a level goes through
// these, so each road is wired in one place.
#pragma once

class KXScene;
struct LevelSetup;

// A new map scene (the launch steps included): after a won level it walks the marker on.
KXScene* mapScene();
// Leaves for the map: back to it when it is on the scene stack, else a new one in place of the
// running screen.
void goToMap();
// Leaves for the map as goToMap does, and once the map runs, pushes the shop's page `shopPage`
// over it, coming back to the map (a notice that must not keep the level screen beneath it).
void goToMapWithNotice(int shopPage);
// Pushes the shop over the running screen on the page `shopPage`, coming back to the screen
// `shopReturn` names (0 map, 1 level, 2 lives page); the record is set first.
void pushShop(int shopPage, int shopReturn);
// Opens the lives page in place of the running screen (a player without lives who asked to play
// again; it returns into the level once a life is back).
void openLivesPage();
// A new in-level screen for the level's set-up (a new attempt) in place of the running one.
void replayLevel(const LevelSetup& setup);
