// The data folder in IndexedDB (web_storage.h): read before the game starts, closed while it
// cannot be read, written after every frame that changed it, retried when that fails.
mergeInto(LibraryManager.library, {
  $glintStorage__deps: ['$FS', '$IDBFS', '$glintPage'],
  $glintStorage: {
    folder: '',
    readable: false,   // the stored files are in the folder
    dirty: false,      // the folder changed since the last write to IndexedDB
    writing: false,
    failures: 0,       // writes (or reads) that failed in a row
    error: '',
    told: false,       // the player was told about a failed write
    nextTry: 0,        // performance.now() before which no retry starts
    // Above 0 while IDBFS itself works on the folder: its own accesses pass the closed folder,
    // and its reads and writes are not changes of the game's.
    own: 0,
    reading: false,
    owner: false,      // this page holds the folder's lock (one page of the game at a time)

    state: function() {
      var s = glintStorage;
      return {readable: s.readable, dirty: s.dirty, writing: s.writing, failures: s.failures,
              error: s.error};
    },
    inFolder: function(path) {
      var f = glintStorage.folder;
      return path === f || path.startsWith(f + '/');
    },
    // IDBFS's own work on the folder, let through and not counted as a change.
    wrapOwn: function(name) {
      var original = IDBFS[name];
      IDBFS[name] = function() {
        glintStorage.own++;
        try { return original.apply(this, arguments); } finally { glintStorage.own--; }
      };
    },
    publish: function() {
      if (!Module.glint) Module.glint = {};
      var s = glintStorage;
      Module.glint.storage = s.state();
      Module.glint.storage.settled = function() {
        return new Promise(function(resolve) {
          (function wait() {
            if (!s.dirty && !s.writing) resolve(s.state());
            else setTimeout(wait, 20);
          })();
        });
      };
    },
    // IDBFS may answer from within its own work on the folder (a refused database answers at
    // once): the answer is taken up outside it, where the folder is closed again.
    syncfs: function(populate, callback) {
      FS.syncfs(populate, function(e) { setTimeout(function() { callback(e); }, 0); });
    },
    // One page of the game owns the data folder at a time (a second tab would write its own
    // copy over the first one's progress): a page that cannot take the browser's lock on it
    // finds it unreadable until the other page is gone.
    takeLock: function(waitMs, done) {
      var s = glintStorage;
      if (s.owner || !navigator.locks) return done(true);
      // A page that reloads lets its lock go as it unloads: wait that long for it.
      var options = {};
      if (waitMs > 0 && typeof AbortController === 'function') {
        var stop = new AbortController();
        setTimeout(function() { stop.abort(); }, waitMs);
        options.signal = stop.signal;
      } else {
        options.ifAvailable = true;
      }
      var answered = false;
      var answer = function(owner) { if (!answered) { answered = true; done(owner); } };
      navigator.locks.request('orvanta-data:' + s.folder, options, function(lock) {
        if (!lock) return answer(false);
        s.owner = true;
        answer(true);
        return new Promise(function() {});  // held for the page's life
      }).catch(function(e) { answer(e && e.name === 'AbortError' ? false : true); });
    },
    read: function(done) {
      var s = glintStorage;
      s.takeLock(s.failures === 0 ? 2000 : 0, function(owner) {
        if (owner) return s.readOwned(done);
        s.failures++;
        s.error = 'the game is open in another tab of this browser';
        s.nextTry = performance.now() + 3000;
        if (s.failures === 1) err('storage: ' + s.error + '; its progress is kept there, not here');
        s.publish();
        if (done) done(false);
      });
    },
    readOwned: function(done) {
      var s = glintStorage;
      s.syncfs(true, function(e) {
        if (e) {
          s.failures++;
          s.error = String(e && e.message || e);
          s.nextTry = performance.now() + 5000;
          if (s.failures === 1) err('storage: the saved progress cannot be read (' + s.error + '); the game keeps trying');
        } else {
          if (s.failures > 0 && !s.readable) out('storage: the saved progress can be read again');
          s.readable = true;
          s.failures = 0;
          s.error = '';
        }
        s.publish();
        if (done) done(!e);
      });
    },
    write: function() {
      var s = glintStorage;
      s.writing = true;
      s.dirty = false;
      s.publish();
      s.syncfs(false, function(e) {
        s.writing = false;
        if (e) {
          s.dirty = true;
          s.failures++;
          s.error = String(e && e.message || e);
          s.nextTry = performance.now() + Math.min(30000, 500 * Math.pow(2, s.failures));
          if (s.failures === 1) err('storage: the progress could not be kept in the browser (' + s.error + '); trying again');
          if (!s.told) {
            s.told = true;
            glintPage.show('Saved progress', 'The browser did not keep your latest progress (' +
                           s.error + '). The game keeps it and tries again.');
          }
        } else if (s.failures > 0) {
          out('storage: the progress is kept in the browser again');
          s.failures = 0;
          s.error = '';
        }
        s.publish();
      });
    },
    pump: function() {
      var s = glintStorage;
      if (s.writing || performance.now() < s.nextTry) return;
      if (!s.readable) {
        if (s.failures > 0 && !s.reading) {
          s.reading = true;
          s.read(function() { s.reading = false; });
        }
        return;
      }
      if (s.dirty) s.write();
    },
  },

  glint_web_storage_mount__deps: ['$glintStorage'],
  glint_web_storage_mount: function(folderPtr, ready, user) {
    var s = glintStorage;
    s.folder = UTF8ToString(folderPtr);
    try { FS.mkdir(s.folder); } catch (e) { /* there already */ }
    FS.mount(IDBFS, {}, s.folder);
    ['getLocalSet', 'storeLocalEntry', 'removeLocalEntry', 'loadLocalEntry'].forEach(s.wrapOwn);

    // A folder whose storage could not be read refuses every access (EACCES), as a folder the
    // game may not read does: the store then reports it unreadable instead of empty.
    var permissions = FS.nodePermissions;
    FS.nodePermissions = function(node, perms) {
      if (!s.readable && s.own === 0 && node.mount && node.mount.mountpoint === s.folder)
        return {{{ cDefine('EACCES') }}};
      return permissions(node, perms);
    };
    // Every change of the folder, seen at the file system's own entry points (the store's
    // writes, renames, removals and truncations all pass them).
    var changed = function(path) {
      if (s.own === 0 && typeof path === 'string' && s.inFolder(path)) s.dirty = true;
    };
    var watch = function(name, pathOf) {
      var original = FS[name];
      FS[name] = function() {
        var result = original.apply(this, arguments);
        changed(pathOf.apply(null, arguments));
        return result;
      };
    };
    watch('write', function(stream) { return stream && stream.path; });
    watch('ftruncate', function(fd) { var st = FS.getStream(fd); return st && st.path; });
    ['truncate', 'unlink', 'rmdir', 'mkdir', 'chmod', 'symlink'].forEach(function(name) {
      watch(name, function(path) { return typeof path === 'string' ? path : null; });
    });
    watch('rename', function(from, to) { changed(from); return to; });

    // What is waiting goes out at once when the page is hidden or left.
    var flush = function() { if (s.readable && s.dirty && !s.writing) s.write(); };
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);

    s.read(function(ok) {
      {{{ makeDynCall('vii', 'ready') }}}(ok ? 1 : 0, user);
    });
  },

  glint_web_storage_pump__deps: ['$glintStorage'],
  glint_web_storage_pump: function() {
    glintStorage.pump();
  },
});
