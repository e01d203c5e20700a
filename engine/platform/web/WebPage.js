// The page side of the web backend, run inside the game's script before it starts.
//
// Saves: the folder /persistent lives in IndexedDB (emscripten's IDBFS). It is read into memory
// before the program starts; after every frame whose writes changed a file in it, it is written
// back (at most one write-back in flight; a change during one starts another when it is done),
// and once more, unconditionally, when the page is hidden or closed, so a closed tab loses at
// most its last frame. Without IndexedDB (a private window may refuse it) the game runs on
// memory alone and says so in the console.
//
// One game per save: the page holds the Web Lock "cocoaloop-save" for as long as it is open and
// reads the save only once it holds it. Another tab of the game (same origin, same IndexedDB)
// shows "Cocoa Loop is open in another tab" and neither reads nor writes the save; it starts by
// itself, with the other tab's progress, when that tab is closed. A browser without Web Locks
// (or a page on a plain http:// address of the network) plays without that guard.
(function () {
  var MOUNT = '/persistent';
  var LOCK = 'cocoaloop-save';
  var IN_USE = 'Cocoa Loop is open in another tab';
  var mounted = false;
  var syncing = false;
  var again = false;
  var lastStamp = '';
  var frames = 0;

  // Every file's path, size and time of last change below `path`: changes when a file is
  // written, created, renamed or removed.
  function stampOf(path) {
    var out = '';
    var names = FS.readdir(path);
    for (var i = 0; i < names.length; i++) {
      var name = names[i];
      if (name === '.' || name === '..') continue;
      var full = path + '/' + name;
      var st = FS.stat(full);
      if (FS.isDir(st.mode)) out += stampOf(full);
      else out += full + ':' + st.size + ':' + st.mtime.getTime() + ';';
    }
    return out;
  }

  function flush(force) {
    if (!mounted) return;
    var stamp;
    try {
      stamp = stampOf(MOUNT);
    } catch (e) {
      return;
    }
    if (!force && stamp === lastStamp) return;
    if (syncing) {
      again = true;
      return;
    }
    lastStamp = stamp;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('saves: cannot write the game to this browser\'s storage:', err);
      if (again) {
        again = false;
        flush(true);
      }
    });
  }

  Module['cocoaFlushSaves'] = flush;
  // True when every change so far has been written to IndexedDB.
  Module['cocoaSavesSettled'] = function () {
    if (!mounted) return true;
    return !syncing && !again && stampOf(MOUNT) === lastStamp;
  };
  // Ends the run at the next frame (what Ctrl+C does on the desktop).
  Module['cocoaStop'] = function () {
    Module['_cocoaloop_request_stop']();
  };

  Module['cocoaAfterFrame'] = function () {
    frames++;
    if (frames === 1 && Module['onFirstFrame']) Module['onFirstFrame']();
    flush(false);
  };
  Module['cocoaAfterRun'] = function (code) {
    flush(true);
    if (Module['onGameEnded']) Module['onGameEnded'](code);
  };
  Module['cocoaFrames'] = function () {
    return frames;
  };

  // Calls `start` once this page holds the save's lock, which it then keeps until it closes.
  function withSaveLock(start) {
    if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) {
      console.warn('saves: this browser cannot keep a second tab off the save');
      start();
      return;
    }
    var hold = function () {
      start();
      return new Promise(function () {});
    };
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (lock) return hold();
      console.warn('saves: ' + IN_USE + '; waiting for it to close');
      if (Module['onSaveInUse']) Module['onSaveInUse'](IN_USE);
      navigator.locks.request(LOCK, hold);
      return undefined;
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].unshift(function () {
    FS.mkdir(MOUNT);
    try {
      FS.mount(IDBFS, {}, MOUNT);
    } catch (e) {
      console.warn('saves: no IndexedDB here, the game will not be kept:', e);
      return;
    }
    addRunDependency('cocoa-saves');
    withSaveLock(function () {
      FS.syncfs(true, function (err) {
        if (err) console.warn('saves: cannot read the saved game from this browser\'s storage:', err);
        else mounted = true;
        lastStamp = mounted ? stampOf(MOUNT) : '';
        removeRunDependency('cocoa-saves');
      });
    });
  });

  if (typeof window !== 'undefined') {
    window.addEventListener('pagehide', function () {
      flush(true);
    });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush(true);
    });
  }
})();
