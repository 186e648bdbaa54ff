// The page's side of the web backend (web_page.h): message boxes over the canvas, the canvas's
// place, the keyboard's owner and the frame figures.
mergeInto(LibraryManager.library, {
  $glintPage: {
    // Message boxes wait in a queue and show one at a time; the game goes on meanwhile.
    queue: [],
    show: function(title, text) {
      var box = {title: title, text: text};
      if (!Module.glint) Module.glint = {};
      (Module.glint.messages = Module.glint.messages || []).push(box);
      glintPage.queue.push(box);
      glintPage.showNext();
    },
    showNext: function() {
      if (glintPage.queue.length === 0 || document.getElementById('glint-message')) return;
      var box = glintPage.queue.shift();
      var backdrop = document.createElement('div');
      backdrop.id = 'glint-message';
      backdrop.setAttribute('role', 'alertdialog');
      var panel = document.createElement('div');
      panel.className = 'glint-message-panel';
      var title = document.createElement('h2');
      title.textContent = box.title;
      var text = document.createElement('p');
      text.textContent = box.text;
      var ok = document.createElement('button');
      ok.textContent = 'OK';
      ok.addEventListener('click', function() {
        backdrop.remove();
        glintPage.showNext();
      });
      panel.append(title, text, ok);
      backdrop.append(panel);
      document.body.append(backdrop);
      ok.focus();
    },
    frames: function() {
      if (!Module.glint) Module.glint = {};
      if (!Module.glint.frames) Module.glint.frames = {count: 0, totalMs: 0, maxMs: 0, heapBytes: 0};
      return Module.glint.frames;
    },
  },

  glint_web_show_message__deps: ['$glintPage'],
  glint_web_show_message: function(title, text) {
    glintPage.show(UTF8ToString(title), UTF8ToString(text));
  },

  glint_web_canvas_origin: function(selector, left, top) {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
  },

  glint_web_fit_canvas: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (canvas) canvas.style.objectFit = 'contain';
  },

  glint_web_focus_is_on_control: function() {
    var e = document.activeElement;
    return e && (e.tagName === 'BUTTON' || e.tagName === 'INPUT' || e.tagName === 'A') ? 1 : 0;
  },

  // SDL's Web Audio backend (its JavaScript is inline in SDL's C) calls these of Emscripten's.
  glint_web_record_frame__deps: ['$glintPage', '$autoResumeAudioContext', '$dynCall'],
  glint_web_record_frame: function(ms) {
    var f = glintPage.frames();
    f.count++;
    f.totalMs += ms;
    if (ms > f.maxMs) f.maxMs = ms;
    f.heapBytes = HEAP8.length;
  },
});
