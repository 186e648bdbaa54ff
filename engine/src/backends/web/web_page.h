// What the web backend asks of the page itself, written in JavaScript (web_page.js): message
// boxes over the canvas, where the canvas lies, whether a control of the page has the keyboard,
// and the frame figures the page reads (Module.glint.frames).
#pragma once

extern "C" {
void glint_web_show_message(const char* title, const char* text);
void glint_web_canvas_origin(const char* selector, double* left, double* top);
int glint_web_focus_is_on_control();
void glint_web_record_frame(double milliseconds);
void glint_web_fit_canvas(const char* selector);
}

namespace glint::web {

inline void showPageMessage(const char* title, const char* text) {
    glint_web_show_message(title, text);
}
inline void canvasOrigin(const char* selector, double* left, double* top) {
    glint_web_canvas_origin(selector, left, top);
}
inline bool focusIsOnControl() { return glint_web_focus_is_on_control() != 0; }
inline void recordFrame(double milliseconds) { glint_web_record_frame(milliseconds); }
// Shows a drawing buffer of its own shape whole in the canvas's box.
inline void fitCanvas(const char* selector) { glint_web_fit_canvas(selector); }

}  // namespace glint::web
