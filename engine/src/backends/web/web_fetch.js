// The browser's fetch for the HTTP client (http_transport_fetch.cpp): one request, its time
// limit, a bound on the answer's size, no redirects followed, and the answer handed back to
// glint_web_fetch_done.
mergeInto(LibraryManager.library, {
  $glintFetch: {
    running: {},  // id -> AbortController
    toHeap: function(text) {
      if (text === null) return 0;
      var bytes = lengthBytesUTF8(text) + 1;
      var p = _malloc(bytes);
      stringToUTF8(text, p, bytes);
      return p;
    },
    bytesToHeap: function(bytes) {
      var p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      HEAPU8[p + bytes.length] = 0;
      return p;
    },
    finish: function(id, status, bytes, error) {
      if (!(id in glintFetch.running)) return;
      delete glintFetch.running[id];
      var body = bytes ? glintFetch.bytesToHeap(bytes) : 0;
      _glint_web_fetch_done(id, status, body, bytes ? bytes.length : 0,
                            glintFetch.toHeap(error || null));
    },
  },

  glint_web_fetch_start__deps: ['$glintFetch', 'malloc', 'glint_web_fetch_done'],
  glint_web_fetch_start: function(id, url, method, body, bodyLength, headers, timeoutMs, maxBytes) {
    var target = UTF8ToString(url);
    var init = {method: UTF8ToString(method), redirect: 'error', cache: 'no-store',
                credentials: 'omit', headers: {}};
    UTF8ToString(headers).split('\n').forEach(function(line) {
      var colon = line.indexOf(':');
      if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    });
    if (init.method !== 'GET') init.body = HEAPU8.slice(body, body + bodyLength);
    var controller = new AbortController();
    init.signal = controller.signal;
    glintFetch.running[id] = controller;
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; controller.abort(); }, Math.max(1, timeoutMs));
    fetch(target, init).then(function(response) {
      var length = Number(response.headers.get('Content-Length') || 0);
      if (length > maxBytes) throw new Error('the answer is larger than ' + maxBytes + ' bytes');
      return response.arrayBuffer().then(function(buffer) {
        if (buffer.byteLength > maxBytes) throw new Error('the answer is larger than ' + maxBytes + ' bytes');
        clearTimeout(timer);
        glintFetch.finish(id, response.status, new Uint8Array(buffer), null);
      });
    }).catch(function(e) {
      clearTimeout(timer);
      var why = timedOut ? 'timed out after ' + timeoutMs + ' ms' : String(e && e.message || e);
      glintFetch.finish(id, 0, null, why);
    });
  },

  glint_web_fetch_abort__deps: ['$glintFetch'],
  glint_web_fetch_abort: function(id) {
    var controller = glintFetch.running[id];
    delete glintFetch.running[id];
    if (controller) controller.abort();
  },
});
