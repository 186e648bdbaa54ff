// h_class: the board's small shared types.
//
// POS (a board coordinate), the fixed-capacity ring container hc_queue, the activation request
// _cData, the delayed-removal entry _gAction, and the game's assertion report.
//
// Design decisions a reader must know:
// - POS orders by row first, then column, so every ordered walk over positions starts at the
//   lowest row's leftmost cell. A default POS is (-3, -3), which means "no position".
// - hc_queue holds at most 255 elements in 256 in-place slots and never touches the heap; the
//   board's per-frame code relies on that. Misuse (a push onto a full queue, a read of an empty
//   one, an index past the size) is reported as an assertion and refused: the queue stays as it
//   was and reads give a default element, so a caller's fault never corrupts the queue.
// - Assertions are reported, not fatal: the player sees a message box and the game goes on.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Assertion report

// Reports a programming error in the game: a message box titled "Assert error" with the text
// "<source> function:<function> line:<line>", and a failed framework assertion in the log.
// Execution continues.
void h_assert(const char* source, const char* function, int line);

// ---------------------------------------------------------------------------------------------
// POS

// A board coordinate: column x (0 = leftmost) and row y (0 = bottom row, rows grow upwards).
struct POS {
    int x = -3;
    int y = -3;

    constexpr POS() = default;
    constexpr POS(int column, int row) : x(column), y(row) {}

    // The shared (-3, -3): no position.
    static const POS& Zero();

    constexpr bool operator==(const POS& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const POS& o) const { return !(*this == o); }
    // Row first, then column.
    constexpr bool operator<(const POS& o) const { return y != o.y ? y < o.y : x < o.x; }
};

// ---------------------------------------------------------------------------------------------
// Small records of the board

// A request to fire a special effect (area 1, cross 2, colour 3, all three 4) at a cell; colour 8
// means the effect takes the colour of the first piece it clears.
struct _cData {
    POS pos;
    int colour = -1;
    int kind = 0;
};

// A node to remove from the effect layer after a number of frames.
struct _gAction {
    void* node = nullptr;
    int frames = 60;
};

// ---------------------------------------------------------------------------------------------
// hc_queue

// Fetches the next value of the framework's generator for pop_rand/push_rand (kept out of line
// so this header does not pull in the framework).
uint32_t hc_queue_rand();

// A double-ended ring of at most 255 elements in place (begin and end kept modulo 256).
template <class T>
class hc_queue {
  public:
    static constexpr int kSlots = 256;
    static constexpr int kCapacity = kSlots - 1;

    int size() const { return static_cast<uint8_t>(end_ - begin_); }
    bool empty() const { return begin_ == end_; }
    bool full() const { return size() == kCapacity; }
    void clear() { begin_ = end_ = 0; }

    void push_back(const T& x) {
        if (full()) return h_assert("Classes/h_class", "push_back", 113);
        slot_[end_++] = x;
    }
    void push_front(const T& x) {
        if (full()) return h_assert("Classes/h_class", "push_front", 118);
        slot_[--begin_] = x;
    }
    T pop_front() {
        if (empty()) return refuse("pop_front", 123);
        return slot_[begin_++];
    }
    T pop_back() {
        if (empty()) return refuse("pop_back", 128);
        return slot_[--end_];
    }
    T& front() {
        if (empty()) return scratch("front", 146);
        return slot_[begin_];
    }
    T& back() {
        if (empty()) return scratch("back", 150);
        return slot_[static_cast<uint8_t>(end_ - 1)];
    }
    T& operator[](int i) {
        if (i < 0 || i >= size()) return scratch("operator[]", 154);
        return slot_[static_cast<uint8_t>(begin_ + i)];
    }
    const T& operator[](int i) const { return const_cast<hc_queue&>(*this)[i]; }
    // Element i modulo the size (the reshuffle rings walk past their end with it).
    T& wrap(int i) {
        int n = size();
        if (n == 0) return scratch("wrap", 154);
        int k = i % n;
        return slot_[static_cast<uint8_t>(begin_ + (k < 0 ? k + n : k))];
    }

    // Takes a random element out; the front element moves into its slot (order is not kept).
    T pop_rand() {
        if (empty()) return refuse("pop_rand", 123);
        uint8_t at = static_cast<uint8_t>(begin_ + hc_queue_rand() % static_cast<uint32_t>(size()));
        T out = slot_[at];
        slot_[at] = slot_[begin_++];
        return out;
    }
    // Puts x at a random place; the element there moves to the end. Into an empty queue x simply
    // goes in (without a draw), as the only place there is.
    void push_rand(const T& x) {
        if (empty()) return push_back(x);
        if (full()) return h_assert("Classes/h_class", "push_back", 113);
        uint8_t at = static_cast<uint8_t>(begin_ + hc_queue_rand() % static_cast<uint32_t>(size()));
        slot_[end_++] = slot_[at];
        slot_[at] = x;
    }

  private:
    T refuse(const char* function, int line) {
        h_assert("Classes/h_class", function, line);
        return T();
    }
    // A harmless element to hand out by reference after a refused access.
    T& scratch(const char* function, int line) {
        h_assert("Classes/h_class", function, line);
        scratch_ = T();
        return scratch_;
    }

    T slot_[kSlots]{};
    T scratch_{};
    uint8_t begin_ = 0;
    uint8_t end_ = 0;
};
