// kexovo state sprite: an engine sprite with any number of named states, each a list of frames
// with a duration per frame, stepped on the per-frame update; it loops and can call a target
// back when particular frames come up or when a state loops. A KXSprite can instead show a line
// of system-font text.
//
// Depends on: the engine sprite, sprite frames and system-font label; KXPositionsOfPlist (frames
// by name, layout points), the screen geometry (automatic placement) and kx_fatal.h.
//
// Design decisions a reader must know:
// - All states live in one contiguous array of records: a state's header record is followed
//   directly by its frame records, so stepping is index arithmetic only and the name map is used
//   only to select a state. Record 0 is never used (index 0 means "no state").
// - A state is built frame by frame, all frames of one state before the next; coming back to a
//   state after another one is a fatal configuration error, as is a state name of 32 or more
//   characters.
// - The update is scheduled from the second frame record on; a single-frame sprite never ticks.
//   At most one frame advances per update, however long the frame was.
// - Frame callbacks fire when their frame comes up; a loop calls the state's loop callback
//   (setStateCallBack) if it has one, else frame 0's callback. Targets are retained while the
//   sprite can still call them and released when it is cleaned up (removed from the stage for
//   good), so a target that owns the sprite does not keep both alive forever.
// - A sprite created at (0, 0) places itself when its first frame comes: a layout frame
//   ("...png1") at its designed position (kx_pos of its registered point), any other frame at the
//   design centre.
// - A frame name that no loaded sheet holds is reported in a message box and adds nothing; the
//   sprite stays as it was.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "glint/sprite.h"
#include "glint/sprite_frame.h"

namespace glint {
class LabelTTF;
}

// What a KXSprite calls back: a member function of an engine object taking the sprite.
typedef void (glint::Ref::*KXCallFuncO)(glint::Ref*);
// A member function of a class derived from the engine object, as a KXCallFuncO.
#define kx_callfuncO_selector(method) static_cast<KXCallFuncO>(&method)

// One record: a state's header (frame null, index -1) or one of its frames.
struct KXSpriteState {
    glint::RefPtr<glint::SpriteFrame> frame;  // the frame to display; null in headers
    int index = -1;                           // frame number within the state; -1 in headers
    int count = 0;                     // number of frames of the state (in every record of it)
    float time = 0.f;                  // header: the state's total; frame: its end time
    int link = 0;                      // state shown mirrored instead (never set by the game)
    char name[32] = {};                // the state's name (frames)
    glint::RefPtr<glint::Ref> target;  // header: loop callback; frame: frame callback
    KXCallFuncO selector = nullptr;
};

class KXSprite : public glint::Sprite {
  public:
    // ------------------------------------------------------------------ creation
    // (file and line name the caller for diagnostics; they may be null and 0)

    // An empty sprite (autoreleased).
    static KXSprite* kxcreate(const char* file, int line);
    // A sprite with one state "a" of one 0.5 s frame (plist null or empty: the frame's sheet).
    static KXSprite* kxcreate(const char* file, int line, const char* plist, const char* frameName);
    // A text sprite in the system font, shown in colour.
    static KXSprite* kxcreate(const char* file, int line, const char* text, const char* font,
                              float size, glint::Color3B colour);
    // Without file and line there is no sprite: these give null (and a log line).
    static KXSprite* create();
    static KXSprite* create(const char* plist, const char* frameName);
    static KXSprite* kxcreate(const char* plist, const char* frameName);

    KXSprite();
    ~KXSprite() override;
    bool init() override;

    // ------------------------------------------------------------------ states

    // Adds a frame (by name, loading its sheet) to a state; duration <= 0 counts as 0.25 s.
    void __addState(const char* file, int line, const char* plist, const char* stateName,
                    const char* frameName, float duration, glint::Ref* target,
                    KXCallFuncO selector);
    // The same.
    void __addState1(const char* file, int line, const char* plist, const char* stateName,
                     const char* frameName, float duration, glint::Ref* target,
                     KXCallFuncO selector);
    // Adds an already resolved frame to a state; frameName only decides the automatic placement.
    void __addState2(const char* file, int line, const char* frameName, const char* stateName,
                     glint::SpriteFrame* spriteFrame, float duration, glint::Ref* target,
                     KXCallFuncO selector);
    // Makes this a text sprite: a system-font label of text, displayed in colour.
    void __addStateTTF(const char* file, int line, const char* text, const char* font, float size,
                       glint::Color3B colour);
    // A text sprite's text; other sprites ignore it.
    void setString(const char* text);

    // Selects a state and shows its first frame; an unknown name changes nothing.
    void setStateName(const char* name);
    // Sets the callback for when the named state loops; an unknown name changes nothing.
    void setStateCallBack(const char* name, glint::Ref* target, KXCallFuncO selector);
    const std::string& getStateName() const { return stateName_; }
    int getFrameIndex() const { return frameIndex_; }
    // The current state's header (null before the first state), its frame count and frames.
    const KXSpriteState* getStateInfo() const;
    int getStateFrameCount() const;
    const KXSpriteState* getStateFrame(int i) const;
    // Frames of the named state (of the current one for null); 0 for an unknown name.
    int getFrameCount(const char* name) const;
    // Seconds since the current state's loop started.
    float getElapsed() const { return elapsed_; }

    // A free text for the user; the framework never reads it.
    void setTagText(const std::string& text) { tagText_ = text; }
    const std::string& getTagText() const { return tagText_; }

    // ------------------------------------------------------------------ copies

    // A copy: every state's frames with their durations and frame callbacks (not the loop
    // callbacks), at this sprite's position, showing the first state in name order. A text
    // sprite gives a text sprite of the same text, font, size and current colour.
    KXSprite* clone() const;

    // ------------------------------------------------------------------ engine

    void update(float dt) override;
    void visit(glint::RenderContext& ctx, const glint::DrawState& parent) override;
    void cleanup() override;
    glint::Action* runAction(glint::Action* action) override;

  private:
    // Shows the frame record at index.
    void show(int record);
    // Calls a record's callback, keeping the sprite and the target alive through it.
    void fire(int record);
    void releaseTargets();

    std::string tagText_;
    std::map<std::string, int> states_;
    std::vector<KXSpriteState> records_;
    int current_ = 0;
    int frameIndex_ = 0;
    float elapsed_ = 0.f;
    std::string buildingState_;
    bool building_ = false;
    std::string stateName_;
    bool flip_ = false;
    glint::RefPtr<glint::LabelTTF> textLabel_;
};

// clone() of the sprite (null for null).
KXSprite* kx_clonse_kxsprite(KXSprite* sprite);
// A plain engine sprite with the same texture and texture rectangle at the same position.
glint::Sprite* kx_clone_plain_sprite(glint::Sprite* sprite);
