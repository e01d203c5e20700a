// The page side of the web backend, run inside the game's script before it starts.
//
// Saves: the folder /persistent lives in IndexedDB (emscripten's IDBFS). It is read into memory
// before the program starts; after every frame whose writes changed a file in it, it is written
// back (at most one write-back in flight; a change during one starts another when it is done),
// and once more, unconditionally, when the page is hidden or closed, so a closed tab loses at
// most its last frame. Without IndexedDB (a private window may refuse it) the game runs on
// memory alone and says so in the console.
(function () {
  var MOUNT = '/persistent';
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
    FS.syncfs(true, function (err) {
      if (err) console.warn('saves: cannot read the saved game from this browser\'s storage:', err);
      else mounted = true;
      lastStamp = mounted ? stampOf(MOUNT) : '';
      removeRunDependency('cocoa-saves');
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
