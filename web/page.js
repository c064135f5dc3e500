// Army Training's page: makes the game's command line from the address's query, keeps the progress
// store in the browser's lasting storage (IndexedDB), claims it for this tab, and starts audio on
// the first touch.
'use strict';

(function () {
  const message = document.getElementById('message');
  function showMessage(text) { message.textContent = text; }

  // The query mirrors the command line: ?autoplay=1&mode=1&level=all, ?seed=7, ?ads=manual. Each
  // option goes to the game as one argument ("--seed=7"), checked there like any command line.
  const kOptions = ['autoplay', 'mode', 'level', 'seed', 'ads', 'fps', 'report-controls'];
  const args = [];
  for (const [key, value] of new URLSearchParams(window.location.search)) {
    if (!kOptions.includes(key)) {
      console.warn('army-training: the query option "' + key + '" is not one of ' + kOptions.join(', ') + '; ignored');
      continue;
    }
    args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  }

  // One tab at a time keeps progress: this one holds the lock for its whole life. A tab that cannot
  // have it within a moment (a reload gets it as soon as the old page is gone) plays with the stored
  // progress but keeps none of its own.
  function claimStore() {
    if (!navigator.locks) {
      console.warn('army-training: this browser cannot tell tabs apart; keep the game open in one tab only');
      return;
    }
    addRunDependency('store-claim');
    const waited = new AbortController();
    const timer = setTimeout(() => waited.abort(), 2000);
    navigator.locks.request('army-training-progress', { signal: waited.signal }, () => {
      clearTimeout(timer);
      Module.armyStoreWritable = true;
      removeRunDependency('store-claim');
      return new Promise(() => {});  // held until the page goes
    }).catch((err) => {
      if (err.name === 'AbortError') Module.armyStoreWritable = false;
      else console.warn('army-training: the tab lock failed (' + err + '); progress is kept anyway');
      removeRunDependency('store-claim');
    });
  }

  // Copies the data folder to IndexedDB after each committed write; writes that come while a copy
  // runs are taken by one more copy after it.
  let syncing = false;
  let again = false;
  function syncStore() {
    if (!Module.armyStoreWritable || Module.armyDataState !== 1) return;  // another tab's, or no storage
    if (syncing) { again = true; return; }
    if (!again) console.log('store: saving in the browser');
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('army-training: progress could not be written to the browser storage: ' + err);
      else if (!again) console.log('store: saved in the browser');
      if (again) { syncStore(); again = false; }
    });
  }

  // Browsers start sound only after a gesture: resume the game's audio on the first touch or key.
  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (ctx && ctx.state === 'running') {
      for (const type of kGestures) window.removeEventListener(type, resumeAudio, true);
    }
  }
  const kGestures = ['touchend', 'mouseup', 'keydown'];
  for (const type of kGestures) window.addEventListener(type, resumeAudio, true);

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [claimStore],
    setStatus: (text) => { if (text) showMessage(text); },
    onRuntimeInitialized: () => showMessage(''),
    onAbort: (what) => showMessage('The game stopped: ' + what),
    armyDataState: 0,  // 0 reading, 1 read, -1 the storage cannot be read
    armyStoreWritable: true,
    armyMountData(dir) {
      try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
      } catch (err) {
        console.error('army-training: the browser storage cannot be used for ' + dir + ': ' + err);
        Module.armyDataState = -1;
        return;
      }
      FS.syncfs(true, (err) => {
        if (err) console.error('army-training: the browser storage cannot be read: ' + err);
        Module.armyDataState = err ? -1 : 1;
      });
    },
    armySyncStore: syncStore,
    armyShowMessage: showMessage,
  };
  document.getElementById('canvas').focus();
})();
