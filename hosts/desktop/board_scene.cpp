/*
 * Runs one level's board in a desktop window, played by hand or by a bot, when the command line
 * has --board. runBoardSceneIfAsked turns the arguments into BoardOptions, opens the window and
 * runs BoardApp in it. BoardApp prepares the view, the assets and an in-memory record, then puts a
 * BoardRoom into the first scene. From then on BoardRoom's update drives the level frame by frame.
 * Its ended_ text is the shared state: while it is not empty the attempt is over, the bot and the
 * clock stand still, and a click restarts the level.
 */
#include "board_scene.h"

#include "KXLabelBMFont.h"
#include "KXScene.h"
#include "arg_number.h"
#include "board/game.h"
#include "board/game_preview.h"
#include "board_bot.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFush.h"

#include "glint/application.h"
#include "glint/backends/sdl_window.h"
#include "glint/clock.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/renderer.h"
#include "glint/view.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct BoardOptions {
    int level = 0, mode = 0, variant = 0;
    uint32_t seed = 1;
    bool bot = false;
    bool allowOffscreen = false;
    uint64_t frames = 0;  // 0: until the window closes
    std::string shot;     // a PNG of the window's last frame, with --frames
};

// The root of the board's scene: the board, the corner labels and the level's clock.
class BoardRoom : public glint::Layer {
  public:
    static BoardRoom* create(const BoardOptions& o) { return glint::createNode<BoardRoom>(o); }
    explicit BoardRoom(const BoardOptions& o) : options_(o) {}

    // A false answer means the board could not be built, and didFinishLaunching then reports where
    // it expected the assets.
    bool init() override {
        if (!Layer::init()) return false;
        int bottom = 0, top = 0;
        if (!LevelPreview::screenSpan(bottom, top)) return false;
        // Static state of mGame, set before create() so that the board is built with the vertical
        // span in place.
        mGame::setScopeY(bottom, top);
        board_ = mGame::create();
        if (!board_) return false;
        addChild(board_, 5);

        const glint::Director& d = glint::Director::instance();
        // Measured from the visible area, which need not start at the design's origin. With origin
        // (0, 0) and height 1280 the corner is (12, 1268), the status line starts at y 1188 and
        // the score labels fly to (132, 1212). The anchor (0, 1) puts a label's top left there, so
        // more lines grow downwards.
        const glint::Point corner(d.visibleOrigin().x + 12,
                                  d.visibleOrigin().y + d.visibleSize().height - 12);
        counters_ = KXLabelBMFont::create("", "font/d-32.fnt");
        counters_->setAnchorPoint(glint::Point(0.f, 1.f));
        counters_->setPosition(corner);
        addChild(counters_, 10);
        status_ = KXLabelBMFont::create("", "font/d-32.fnt");
        status_->setAnchorPoint(glint::Point(0.f, 1.f));
        status_->setPosition(corner.x, corner.y - 80);
        status_->setColor(glint::Color3B{255, 255, 0});
        addChild(status_, 10);
        // Score labels fly to the counters.
        mGame::m_mtp_osocre = glint::Point(corner.x + 120, corner.y - 56);

        if (options_.bot) {
            // The bot takes the same SEED as the board, so one number sets both.
            bot_ = std::make_unique<BoardBot>(BoardBot::Style::Greedy, options_.seed);
            player_ = std::make_unique<BoardPlayer>(*board_, *bot_);
        }
        setTouchMode(glint::TouchMode::OneByOne);
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }

    // A click once the level has ended plays it again; other touches go to the board.
    bool touchBegan(glint::Touch*, glint::Event*) override {
        // Returning false leaves the touch unclaimed; returning true claims the click that
        // restarts.
        if (ended_.empty()) return false;
        restart();
        return true;
    }

    void update(float) override {
        // The order matters. The wheel is checked before the clock, so a repeated digit ends the
        // attempt before the clock can call it won or out of budget. The labels come last and show
        // this frame's result.
        if (player_ && ended_.empty() && board_->started()) player_->step();
        watchWheel();
        clock();
        show();
    }

  private:
    // The goal of the level's mode, as the in-level screen counts it.
    bool goalReached() const {
        const int target = board_->targetOf();
        switch (board_->modeOf()) {
            case 0: return board_->scoreOf() >= target;
            case 1: return board_->goalAOf() >= target;
            default:
                // The target is split in two and the second item takes the odd one: a target of 7
                // needs 3 of the first and 4 of the second.
                return board_->goalAOf() >= target / 2 && board_->goalBOf() >= target - target / 2;
        }
    }

    // Decides in two stages. Reaching the goal switches to the bonus run at once, even while
    // pieces still move; the end of the level waits until the board is at rest.
    void clock() {
        if (!ended_.empty() || !board_->started()) return;
        // At least one move or second must be used before the goal counts. The bonusModeOf test
        // keeps the switch to one per attempt.
        if (!board_->bonusModeOf() && board_->usedOf() > 0 && goalReached())
            board_->setBonusMode(1);
        if (!board_->atRest()) return;
        // Tested before the budget, so a goal reached with the last move, say 20 of 20, counts as
        // a win.
        if (board_->bonusModeOf()) end("Level complete! Click to play again.");
        else if (board_->usedOf() >= board_->budgetOf())
            end(board_->modeOf() == 2 ? "Out of moves. Click to play again."
                                      : "Out of time. Click to play again.");
    }

    // A wheel that stops on a digit drawn before (every digit available again afterwards) ends
    // the attempt.
    void watchWheel() {
        // A changed count marks a new reshuffle. The flag stays up until isReshuffling() is true
        // and is then dropped, so each reshuffle is judged once.
        if (board_->reshuffleCount() != reshuffles_) {
            reshuffles_ = board_->reshuffleCount();
            wheelPending_ = true;
        }
        if (!wheelPending_ || !board_->isReshuffling()) return;
        wheelPending_ = false;
        // An entry of 0 is a used digit. Entries 1, 0, 1 give used = 1 and play goes on; with no 0
        // left the digits have been made available again, which is the sign of a repeat.
        int used = 0;
        for (uint8_t digit : PageFush::m_fushNum) used += digit == 0;
        if (used == 0 && ended_.empty()) end("Wheel: that digit was used. Click to play again.");
    }

    void end(const char* why) {
        ended_ = why;
        // Called on the board and not on the room, whose update must go on to show the reason.
        board_->pauseSchedulerAndActions();
    }

    // The digits and the bonus mode are reset before newData(), so the new attempt starts without
    // leftovers of the old one. Clearing ended_ lets the bot and the clock run again.
    void restart() {
        ended_.clear();
        PageFush::makeAllAvailable();
        board_->setBonusMode(0);
        board_->newData();
    }

    void show() {
        char budget[48], goal[96], text[200];
        // For mode 2 the budget counts moves, otherwise seconds.
        const int target = board_->targetOf(), used = board_->usedOf();
        std::snprintf(budget, sizeof budget,
                      board_->modeOf() == 2 ? "Moves %d / %d" : "Time %d / %d s", used,
                      board_->budgetOf());
        switch (board_->modeOf()) {
            case 0:
                std::snprintf(goal, sizeof goal, "Score %d / %d", board_->scoreOf(), target);
                break;
            case 1:
                std::snprintf(goal, sizeof goal, "Ice %d / %d   Score %d", board_->goalAOf(),
                              target, board_->scoreOf());
                break;
            default:
                std::snprintf(goal, sizeof goal, "Items %d / %d, %d / %d   Score %d",
                              board_->goalAOf(), target / 2, board_->goalBOf(), target - target / 2,
                              board_->scoreOf());
                break;
        }
        // Levels are 0-based inside and shown from 1: level 0 reads Level 1.
        std::snprintf(text, sizeof text, "Level %d   %s\n%s", board_->levelOf() + 1, budget, goal);
        // The label is set only when its text differs, so an unchanged frame does not lay the text
        // out again.
        if (text != shown_) {
            shown_ = text;
            counters_->setString(text);
        }
        // The reason for the end wins over the bonus text, since the bonus mode is still on when a
        // level is completed.
        const char* status = !ended_.empty()         ? ended_.c_str()
                             : board_->bonusModeOf() ? "Goal reached: bonus run!"
                                                     : "";
        if (status != shownStatus_) {
            shownStatus_ = status;
            status_->setString(status);
        }
    }

    BoardOptions options_;
    // Plain pointers to nodes that init() added as children; this class does not delete them.
    mGame* board_ = nullptr;
    KXLabelBMFont* counters_ = nullptr;
    KXLabelBMFont* status_ = nullptr;
    // player_ is built on references to the board and the bot. Members are destroyed in reverse
    // order, so bot_ must stay declared before player_.
    std::unique_ptr<BoardBot> bot_;
    std::unique_ptr<BoardPlayer> player_;
    std::string ended_, shown_, shownStatus_;
    int reshuffles_ = 0;
    bool wheelPending_ = false;
};

class BoardApp : public glint::Application {
  public:
    BoardApp(const BoardOptions& o, glint::SdlWindow& window) : options_(o), window_(window) {}

    bool didFinishLaunching() override {
        glint::Director& director = glint::Director::instance();
        director.view().setDesignResolution(glint::Size(768.f, 1280.f),
                                            glint::ResolutionPolicy::NoBorder);
        director.setAnimationInterval(1.0 / 60.0);
        // Added before kx_init() and the board, so that files they load can be found in the asset
        // directory.
        glint::FileUtils::shared().addSearchPath(LevelPreview::assetDirectory());
        kx_init();

        // The level is opened the way the map opens it, on a record kept in memory (the
        // player's saved progress is not touched).
        PageData::useMemoryOnly();
        // Fetched after useMemoryOnly(), and filled before BoardRoom::create, which builds the
        // board.
        PlayerRecord& record = *PageData::shareData();
        record.level = options_.level;
        record.mode = options_.mode;
        record.variant = options_.variant;
        record.tipsDue = 0;
        // Seeded before the board is made, so that its random draws start from SEED.
        kx_srand(options_.seed);
        if (options_.mode == 2) mGame::sget_tsflag(true, true);
        PageFush::makeAllAvailable();

        BoardRoom* room = BoardRoom::create(options_);
        if (!room) {
            std::fprintf(stderr,
                         "orvanta: the board could not be built (is the asset pack at %s?)\n",
                         LevelPreview::assetDirectory().c_str());
            return false;
        }
        KXScene* scene = KXScene::create("PageGame", room, nullptr);
        kx_set_first_scene_stack_item(scene);
        scene->addChild(room);
        director.runWithScene(scene);
        if (options_.frames > 0) {
            // Runs after drawing, so the frame that reaches the limit is complete when it is
            // saved. The hasEnded() test keeps a further run of the pump from saving and ending
            // again.
            director.addFramePump(glint::PumpPhase::AfterDraw, [this] {
                glint::Director& d = glint::Director::instance();
                if (d.frameCount() < options_.frames || d.hasEnded()) return;
                if (!options_.shot.empty()) saveShot();
                d.end();
            });
        }
        return true;
    }
    void didEnterBackground() override { glint::Director::instance().stopAnimation(); }
    void willEnterForeground() override { glint::Director::instance().startAnimation(); }

  private:
    // A failed save is only reported; it does not change the exit code.
    void saveShot() {
        std::string error;
        std::optional<glint::Image> image =
            window_.renderer().captureScreen(glint::Director::instance().runningScene());
        // The error text is filled only by savePngFile, which is not reached without an image; the
        // message therefore picks its own words for that case.
        if (!image || !glint::savePngFile(*image, options_.shot, &error))
            std::fprintf(stderr, "orvanta: cannot write %s: %s\n", options_.shot.c_str(),
                         image ? error.c_str() : "nothing drawn");
    }

    BoardOptions options_;
    glint::SdlWindow& window_;
};

void usage(FILE* out = stderr) {
    std::fprintf(
        out,
        "usage: orvanta --board LEVEL MODE VARIANT SEED [--bot] [--frames N [--shot FILE.png]] "
        "[--allow-offscreen]\n"
        "       orvanta --demo | --headless ...   (the engine demo; orvanta --demo --help)\n"
        "  The board of one level: LEVEL 0-104 (0-based), MODE 0 score / 1 ice / 2 drop items,\n"
        "  VARIANT 0-4, SEED 0-4294967295.\n"
        "  Drag a piece onto a neighbour, or click two neighbours, to swap them.\n"
        "  --bot lets the greedy bot play; --frames N closes the window after N frames, and\n"
        "  --shot FILE.png then saves its last frame.\n");
}

}  // namespace

// Answers -1 when the board was not asked for, so the caller can go on with something else.
// Otherwise it is an exit code: 0 for help, 2 for bad arguments, 1 when no window opens, or the
// result of the run.
int runBoardSceneIfAsked(int argc, char** argv) {
    int at = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--demo" || arg == "--headless") return -1;
        // The last --board wins; an earlier one is then met by the option loop as an unknown
        // option.
        if (arg == "--board") at = i;
    }
    if (at < 0) return -1;
    BoardOptions o;
    // The count is tested first, so the four values are read only if they exist: with --board at
    // index 1, argc must be at least 6.
    if (at >= 0 &&
        (at + 4 >= argc || !parseNumber(std::string_view(argv[at + 1]), 0, 104, &o.level) ||
         !parseNumber(std::string_view(argv[at + 2]), 0, 2, &o.mode) ||
         !parseNumber(std::string_view(argv[at + 3]), 0, 4, &o.variant) ||
         !parseNumber(std::string_view(argv[at + 4]), uint32_t(0), UINT32_MAX, &o.seed))) {
        std::fprintf(stderr,
                     "orvanta: --board needs LEVEL MODE VARIANT SEED within their ranges\n");
        usage();
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        // Skips --board and its four values, which are parsed already.
        if (at >= 0 && i >= at && i <= at + 4) continue;
        std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--allow-offscreen") {
            o.allowOffscreen = true;
        } else if (arg == "--shot" && i + 1 < argc && i + 1 != at) {
            // The test i + 1 != at keeps --shot from taking --board as its file name; --shot
            // directly before --board is reported as unknown.
            o.shot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc && i + 1 != at) {
            // The minimum is 1 because 0 frames already means running until the window closes.
            if (!parseNumber(std::string_view(argv[++i]), uint64_t(1), uint64_t(1000000),
                             &o.frames)) {
                std::fprintf(stderr, "orvanta: bad value '%s' for --frames\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "orvanta: unknown option '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    // The picture is saved by the frame pump, which is installed only when a frame count is given.
    if (!o.shot.empty() && o.frames == 0) {
        std::fprintf(stderr, "orvanta: --shot needs --frames\n");
        return 2;
    }
    glint::WindowDef def;
    def.allowOffscreen = o.allowOffscreen;
    std::string error;
    std::unique_ptr<glint::SdlWindow> window = glint::SdlWindow::open(def, &error);
    if (!window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 1;
    }
    // The app keeps a reference to the window. It is declared after the window and so destroyed
    // before it.
    BoardApp app(o, *window);
    const int rc = window->run(app);
    if (rc == 0)
        std::printf("Orvanta Burst board: %llu frames drawn\n",
                    static_cast<unsigned long long>(glint::Director::instance().frameCount()));
    return rc;
}
