// The browser's side of the page's platform bridge (web_bridge.h): facts, new tabs, and the
// share picture offered through the Web Share API or as a download.
mergeInto(LibraryManager.library, {
  orvanta_web_fact: function(namePtr, out, size) {
    var name = UTF8ToString(namePtr);
    var pad = function(n) { return (n < 10 ? '0' : '') + n; };
    var now = new Date();
    var locale = (navigator.language || 'en').split('-');
    var value = '';
    switch (name) {
      case 'language': value = locale[0].toLowerCase(); break;
      case 'country': value = (locale[1] || '').toUpperCase(); break;
      case 'timezone': value = String(-now.getTimezoneOffset()); break;
      case 'date': value = now.getFullYear() + '-' + pad(now.getMonth() + 1) + '-' + pad(now.getDate()); break;
      case 'time': value = pad(now.getHours()) + ':' + pad(now.getMinutes()) + ':' + pad(now.getSeconds()); break;
      case 'weekday': value = String(now.getDay() + 1); break;  // 1 is Sunday, as on Android
      case 'vendor': value = navigator.vendor || ''; break;
      case 'platform': value = navigator.platform || ''; break;
      case 'browser': value = navigator.userAgent || ''; break;
    }
    stringToUTF8(value, out, size);
  },

  // A new tab that gets no handle on the game's page.
  orvanta_web_open_tab: function(urlPtr) {
    window.open(UTF8ToString(urlPtr), "_blank", "noopener,noreferrer");
    // With noopener the browser answers null even when the tab opened; only an exception is a
    // refusal.
    return 1;
  },

  orvanta_web_offer_picture: function(pathPtr, messagePtr) {
    var path = UTF8ToString(pathPtr), message = UTF8ToString(messagePtr);
    var bytes = null;
    try { if (path) bytes = FS.readFile(path); } catch (e) { bytes = null; }
    if (!Module.glint) Module.glint = {};
    Module.glint.shared = {message: message, bytes: bytes ? bytes.length : 0};
    var blob = bytes ? new Blob([bytes], {type: 'image/png'}) : null;
    var file = blob && typeof File === 'function' ? new File([blob], 'orvanta-burst.png', {type: 'image/png'}) : null;
    var download = function() {
      if (!blob) return;
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'orvanta-burst.png';
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    };
    var shareData = file ? {files: [file], text: message} : {text: message};
    if (navigator.share && (!navigator.canShare || navigator.canShare(shareData))) {
      navigator.share(shareData).catch(function() { download(); });
    } else {
      download();
    }
  },
});
