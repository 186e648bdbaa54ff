/*
 * Plays frame animations grouped into named states, or shows rendered text instead. Adding a frame
 * resolves it by name and appends it to records_ under its state's header; the first one also
 * selects its state and may place the sprite. From then on update compares elapsed_ with the
 * current frame's end time, shows the next record and fires its callback. current_, frameIndex_
 * and elapsed_ describe one playing position and are reset together when a state is selected. Text
 * bypasses the records: the picture comes from a label's texture, and state queries give null or 0
 * as long as no frame is added.
 */
#include "KXSprite.h"

#include <cstring>

#include "KXPositionsOfPlist.h"
#include "glint/label_ttf.h"
#include "kx_fatal.h"
#include "kx_geometry.h"
#include "kx_init.h"
#include "kx_log.h"

// Message texts are GBK bytes, as every framework text; the comment gives each in UTF-8.
#define KX_GBK_STATE_NAME_TOO_LONG                                                     \
    "\xd7\xb4\xcc\xac\xc3\xfb\xb3\xc6\xb3\xa4\xb6\xc8\xb2\xbb\xb6\xaf\xb3\xac\xb9\xfd" \
    "31\xa1\xa3\n"  // 状态名称长度不动超过31。\n
// The literals are split before "a" and "b" because a hex escape takes in every hex digit that
// follows: joined, \xd3 and a would read as the single escape \xd3a.
#define KX_GBK_INTERLEAVED_STATES                                                                  \
    "\xb2\xbb\xc4\xdc\xbd\xbb\xb4\xed\xd7\xb4\xcc\xac\xd4\xf6\xbc\xd3\xd6\xa1\xa3\xac\xc8\xe7\xcf" \
    "\xc8\xbc\xd3"                                                                                 \
    "a\xd7\xb4\xcc\xac\xa3\xac\xba\xf3\xbc\xd3"                                                    \
    "b\xd7\xb4\xcc\xac\xa3\xac\xbd\xd3\xd7\xc5\xd3\xd6\xbc\xd3"                                    \
    "a\xd7\xb4\xcc\xac\xa1\xa3"  // 不能交错状态增加帧，如先加a状态，后加b状态，接着又加a状态。

namespace {

constexpr size_t kInitialRecords = 32;
constexpr size_t kMaxStateName = 31;
constexpr float kDefaultDuration = 0.25f;

glint::SpriteFrame* frameOfLabel(glint::LabelTTF* label) {
    return glint::SpriteFrame::create(label->texture(), label->textureRect());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// creation

KXSprite* KXSprite::kxcreate(const char*, int) { return glint::createNode<KXSprite>(); }

// A frame that cannot be found still yields a sprite, only one without a state, so a non-null
// result does not prove that there is a picture.
KXSprite* KXSprite::kxcreate(const char* file, int line, const char* plist, const char* frameName) {
    KXSprite* sprite = kxcreate(file, line);
    if (sprite) sprite->__addState(file, line, plist, "a", frameName, 0.5f, nullptr, nullptr);
    return sprite;
}

KXSprite* KXSprite::kxcreate(const char* file, int line, const char* text, const char* font,
                             float size, glint::Color3B colour) {
    KXSprite* sprite = kxcreate(file, line);
    if (!sprite) return nullptr;
    sprite->__addStateTTF(file, line, text, font, size, glint::kWhite3B);
    sprite->setColor(colour);
    return sprite;
}

KXSprite* KXSprite::create() {
    __KXLOG(__FILE__, __LINE__)
    ("KXSprite::create() makes no sprite: use kxcreate(__FILE__, __LINE__, ...)");
    return nullptr;
}

KXSprite* KXSprite::create(const char*, const char*) { return create(); }

KXSprite* KXSprite::kxcreate(const char*, const char*) { return create(); }

KXSprite::KXSprite() { kx_init(); }

KXSprite::~KXSprite() = default;

// Pushing record 0 first makes the first header land at index 1, which is why the other methods
// can test current_ against 0. With building_ false, the first frame added opens a new header.
bool KXSprite::init() {
    if (!glint::Sprite::init()) return false;
    records_.clear();
    records_.reserve(kInitialRecords);
    records_.emplace_back();  // record 0: "no state"
    states_.clear();
    current_ = 0;
    frameIndex_ = 0;
    elapsed_ = 0.f;
    stateName_.clear();
    building_ = false;
    flip_ = false;
    textLabel_ = nullptr;
    return true;
}

// ---------------------------------------------------------------------------------------------
// states

void KXSprite::__addState(const char* file, int line, const char* plist, const char* stateName,
                          const char* frameName, float duration, glint::Ref* target,
                          KXCallFuncO selector) {
    // The lookup comes before records_ is touched, so a failure cannot leave a header with no
    // frame record behind it.
    glint::SpriteFrame* frame = __kx_frame_for_png(plist, frameName);
    if (!frame) {
        // Needed for the message only: without a given plist it names the sheet registered for the
        // frame.
        const char* sheet = plist && *plist ? plist : kx_get_plist_for_png(frameName);
        kx_msg_gbk("", "KXSprite: no loaded sheet holds the frame %s (sheet %s), %s:%d",
                   frameName ? frameName : "(null)", sheet ? sheet : "(none)", file ? file : "",
                   line);
        return;
    }
    __addState2(file, line, frameName, stateName, frame, duration, target, selector);
}

void KXSprite::__addState1(const char* file, int line, const char* plist, const char* stateName,
                           const char* frameName, float duration, glint::Ref* target,
                           KXCallFuncO selector) {
    __addState(file, line, plist, stateName, frameName, duration, target, selector);
}

// Appends one frame to the state under construction, opening the state if it is new. Both name
// checks return before anything is changed. State "a" with frames of 0.25 s and 0.5 s gives header
// 1 (count 2, time 0.75) and frames 2 and 3 with end times 0.25 and 0.75; a following state "b"
// gets header 4.
void KXSprite::__addState2(const char*, int, const char* frameName, const char* stateName,
                           glint::SpriteFrame* spriteFrame, float duration, glint::Ref* target,
                           KXCallFuncO selector) {
    if (!stateName) stateName = "";
    const bool hadState = !stateName_.empty();
    if (duration <= 0.f) duration = kDefaultDuration;
    const size_t nameLength = std::strlen(stateName);
    // 31 characters and the terminator exactly fill name[32]; the memcpy below relies on this
    // limit.
    if (nameLength > kMaxStateName) {
        __kx_fatal_gbk("A sprite state name is longer than 31 characters.",
                       KX_GBK_STATE_NAME_TOO_LONG);
        return;
    }
    // For the order a, b, a the third call finds "b" under construction, so "a" counts as new
    // although states_ already holds it, and that is the error.
    const bool newState = !building_ || buildingState_ != stateName;
    if (newState && states_.count(stateName)) {
        __kx_fatal_gbk(
            "A sprite's states were built interleaved: add all frames of one state before the "
            "next.",
            KX_GBK_INTERLEAVED_STATES);
        return;
    }
    // From the second frame record on, the sprite has something to step through.
    if (records_.size() == 3) scheduleUpdate();
    if (newState) {
        states_[stateName] = int(records_.size());
        records_.emplace_back();
        buildingState_ = stateName;
        building_ = true;
    }
    // The state being built is the last one, so its frames end the array.
    const int header = states_.find(stateName)->second;
    KXSpriteState& h = records_[header];
    KXSpriteState frame;
    frame.frame = spriteFrame;
    frame.index = h.count;
    h.time += duration;
    h.count += 1;
    frame.time = h.time;
    std::memcpy(frame.name, stateName, nameLength + 1);
    frame.target = target;
    frame.selector = selector;
    // Copied out because push_back may move the array, after which h would dangle.
    const int count = h.count;
    records_.push_back(std::move(frame));
    // The header already has the new count; this brings the state's frame records in line with it.
    for (int i = header + 1; i < int(records_.size()); ++i) records_[i].count = count;

    // Later frames neither change the selected state nor move the sprite.
    if (hadState) return;
    setStateName(stateName);
    if (position() == glint::Point()) {
        const size_t n = frameName ? std::strlen(frameName) : 0;
        setPosition(n && frameName[n - 1] == '1' ? kx_pos(kx_point_of(frameName)) : kx_design_mm());
    }
}

// Adds no record despite its name. The label is kept only as the source of the texture, and the
// colour is set on the sprite itself, where clone reads it back.
void KXSprite::__addStateTTF(const char*, int, const char* text, const char* font, float size,
                             glint::Color3B colour) {
    glint::LabelTTF* label = glint::LabelTTF::create(text ? text : "", font ? font : "", size);
    if (!label) return;
    textLabel_ = label;
    setFrame(frameOfLabel(label));
    setColor(colour);
}

void KXSprite::setString(const char* text) {
    if (!textLabel_) return;
    textLabel_->setString(text ? text : "");
    setFrame(frameOfLabel(textLabel_));
}

// Selecting the state already playing restarts it from frame 0. The first frame is shown without
// firing its callback.
void KXSprite::setStateName(const char* name) {
    if (!name) return;
    auto it = states_.find(name);
    if (it == states_.end()) return;
    current_ = it->second;
    frameIndex_ = 0;
    elapsed_ = 0.f;
    stateName_ = name;
    flip_ = false;
    // A link counts only if it is the index of a header (index -1). Playback then runs on the
    // linked state's records, mirrored, while stateName_ keeps the requested name.
    const int link = records_[current_].link;
    if (link > 0 && link < int(records_.size()) && records_[link].index == -1) {
        current_ = link;
        flip_ = true;
    }
    show(current_ + 1);
}

void KXSprite::setStateCallBack(const char* name, glint::Ref* target, KXCallFuncO selector) {
    if (!name) return;
    auto it = states_.find(name);
    if (it == states_.end()) return;
    KXSpriteState& header = records_[it->second];
    header.target = target;
    header.selector = selector;
}

// The pointer leads into records_, so it must not be held across adding a frame, which can move
// the array.
const KXSpriteState* KXSprite::getStateInfo() const {
    return current_ ? &records_[current_] : nullptr;
}

int KXSprite::getStateFrameCount() const { return current_ ? records_[current_].count : 0; }

const KXSpriteState* KXSprite::getStateFrame(int i) const {
    if (!current_ || i < 0 || i >= records_[current_].count) return nullptr;
    return &records_[current_ + 1 + i];
}

int KXSprite::getFrameCount(const char* name) const {
    if (!name) return getStateFrameCount();
    auto it = states_.find(name);
    return it == states_.end() ? 0 : records_[it->second].count;
}

// ---------------------------------------------------------------------------------------------
// copies

KXSprite* KXSprite::clone() const {
    if (textLabel_) {
        return kxcreate(nullptr, 0, textLabel_->string().c_str(), textLabel_->fontName().c_str(),
                        textLabel_->fontSize(), color());
    }
    // The literal 0 matches the int parameter exactly, so this picks the file and line overload
    // and not the one with two strings, which returns null.
    KXSprite* copy = kxcreate(nullptr, 0);
    if (!copy) return nullptr;
    // The map gives each state once with its frames in sequence, which satisfies the rule against
    // interleaving.
    for (const auto& [name, header] : states_) {
        float start = 0.f;
        for (int i = header + 1; i <= header + records_[header].count; ++i) {
            const KXSpriteState& r = records_[i];
            // Records hold end times, so the previous one is subtracted: 0.25 and 0.75 become
            // durations 0.25 and 0.5. The name "from clone" does not end in 1, so automatic
            // placement picks the centre, which setPosition below then replaces.
            copy->__addState2(nullptr, 0, "from clone", name.c_str(), r.frame, r.time - start,
                              r.target, r.selector);
            start = r.time;
        }
    }
    copy->setPosition(position());
    return copy;
}

KXSprite* kx_clonse_kxsprite(KXSprite* sprite) { return sprite ? sprite->clone() : nullptr; }

// Size, tint and flipping are not carried over, nor are the states if the source is a KXSprite.
glint::Sprite* kx_clone_plain_sprite(glint::Sprite* sprite) {
    if (!sprite) return nullptr;
    glint::Sprite* copy = glint::Sprite::createWithTexture(sprite->texture(), sprite->textureRect(),
                                                           sprite->isTextureRectRotated());
    if (copy) copy->setPosition(sprite->position());
    return copy;
}

// ---------------------------------------------------------------------------------------------
// engine

void KXSprite::update(float dt) {
    if (records_.size() <= 1 || !current_) return;
    elapsed_ += dt;
    const KXSpriteState& header = records_[current_];
    const float end = records_[current_ + 1 + frameIndex_].time;
    if (elapsed_ <= end) return;
    if (frameIndex_ + 1 < header.count) {
        ++frameIndex_;
        show(current_ + 1 + frameIndex_);
        fire(current_ + 1 + frameIndex_);
        return;
    }
    // The overshoot is carried into the next loop: with a total of 0.75, an elapsed time of 0.8
    // leaves 0.05.
    elapsed_ -= end;
    frameIndex_ = 0;
    show(current_ + 1);
    // Firing comes last, since a callback may rebuild the records that header refers to.
    fire(header.target ? current_ : current_ + 1);
}

void KXSprite::show(int record) {
    if (record > 0 && record < int(records_.size()) && records_[record].frame)
        setFrame(records_[record].frame);
}

// Target and selector are copied to locals first, because r may no longer be valid once the
// callback runs.
void KXSprite::fire(int record) {
    const KXSpriteState& r = records_[record];
    if (!r.target || !r.selector) return;
    // The callback may remove this sprite or change its states.
    glint::RefPtr<KXSprite> self(this);
    glint::RefPtr<glint::Ref> target = r.target;
    KXCallFuncO selector = r.selector;
    (target.get()->*selector)(this);
}

// The flip is set anew on each visit, so a setFlipX from outside does not last; flip_ decides.
void KXSprite::visit(glint::RenderContext& ctx, const glint::DrawState& parent) {
    setFlipX(flip_);
    glint::Sprite::visit(ctx, parent);
}

void KXSprite::cleanup() {
    glint::Sprite::cleanup();
    releaseTargets();
}

// Clears headers and frames alike. The pictures stay, but a sprite put back on stage no longer
// calls anyone until callbacks are set again.
void KXSprite::releaseTargets() {
    for (KXSpriteState& r : records_) {
        r.target = nullptr;
        r.selector = nullptr;
    }
}

glint::Action* KXSprite::runAction(glint::Action* action) {
    if (!action) return nullptr;
    return glint::Sprite::runAction(action);
}
