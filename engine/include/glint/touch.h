// Glint touch: one finger (or the mouse) from the moment it goes down until it lifts.
//
// Depends on: ref.h, geometry.h.
//
// Design decisions:
// - Locations are in design points, origin bottom-left, already converted by the backend.
// - The dispatcher keeps one Touch object per finger for the whole gesture, so delegates may
//   compare touches by pointer and keep them in sets.
#pragma once

#include "glint/geometry.h"
#include "glint/ref.h"

namespace glint {

// A finger on the screen.
class Touch : public Ref {
  public:
    explicit Touch(int id, Point location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    // The backend's id of the finger.
    int id() const { return id_; }
    // Where the finger is now.
    Point location() const { return location_; }
    // Where the finger was at the previous event.
    Point previousLocation() const { return previous_; }
    // Where the finger went down.
    Point startLocation() const { return start_; }
    // location() - previousLocation().
    Point delta() const { return location_ - previous_; }

    // Starts a new gesture in this object (the dispatcher reuses the touches nobody kept).
    void restart(int id, Point location) {
        id_ = id;
        location_ = previous_ = start_ = location;
    }

    // Moves the finger (the dispatcher calls this).
    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

// Which step of a gesture a dispatch belongs to.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Passed along with every touch callback.
class Event {
  public:
    explicit Event(TouchPhase phase) : phase_(phase) {}
    // The step being dispatched.
    TouchPhase phase() const { return phase_; }

  private:
    TouchPhase phase_;
};

}  // namespace glint
