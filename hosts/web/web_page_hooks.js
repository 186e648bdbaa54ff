// What the page's program tells the page (web_modes.h): shell.html's orvanta object listens.
mergeInto(LibraryManager.library, {
  $orvantaPage: {
    tell: function(name, detail) {
      if (!Module.glint) Module.glint = {};
      Module.glint[name] = detail;
      if (Module.orvanta && Module.orvanta[name]) Module.orvanta[name](detail);
    },
  },
  orvanta_web_failed__deps: ['$orvantaPage'],
  orvanta_web_failed: function(why) { orvantaPage.tell('failed', UTF8ToString(why)); },
  orvanta_web_first_frame__deps: ['$orvantaPage'],
  orvanta_web_first_frame: function() { orvantaPage.tell('firstFrame', performance.now()); },
  orvanta_web_replay_done__deps: ['$orvantaPage'],
  orvanta_web_replay_done: function(frames, match, firstMismatch) {
    orvantaPage.tell('replay', {frames: frames, hashesMatch: !!match, firstMismatch: firstMismatch});
  },
  orvanta_web_recorded__deps: ['$orvantaPage'],
  orvanta_web_recorded: function(text, frames, won) {
    orvantaPage.tell('recorded', {text: UTF8ToString(text), frames: frames, won: !!won});
  },
});
