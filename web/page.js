// The page around the program: the browser's key events handed to the
// program, the way into it that the page's other parts share (keys pressed
// on screen, typed text, "the program runs on"), the monochrome control, and
// "start again" after Exit. Runs before the module starts; picture.js,
// pointer.js, key_bar.js and doors.js add to Module.scrivoPage after it.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  // Set only by tests and measurements, before the page loads:
  // { stillBlink, onFrame(canvas), idle }.
  const test = window.scrivoTest || null;

  const monoControl = document.getElementById('mono');
  const againControl = document.getElementById('again');

  let running = false;
  let wakeUp = null, timer = null;

  function resume() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    const w = wakeUp;
    wakeUp = null;
    if (test) test.idle = false;
    if (w) w();
  }

  let audio = null;
  Module.scrivoPage = {
    test,
    get running() { return running; },
    // After an event handler has called into the program: it runs on once the event is done with.
    afterEvent() { Promise.resolve().then(resume); },
    wait(ms, w) {
      wakeUp = w;
      if (ms >= 0) timer = setTimeout(resume, ms);
      else if (test) test.idle = true;  // waiting for a key, with none queued
    },
    // The PC speaker: a square wave.
    beep(hz, ms) {
      try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator(), level = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = hz;
        level.gain.value = 0.1;
        tone.connect(level).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + ms / 1000);
      } catch (e) { /* no sound here: the beep is lost, as on a PC without a speaker */ }
    },
  };

  // A key event's code and key go into the program's memory as UTF-8.
  const encoder = new TextEncoder();
  function put(which, s) {
    const at = Module._scrivo_event_text(which);
    const bytes = encoder.encode(s).subarray(0, 60);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
  }
  Module.scrivoPage.putText = put;  // doors.js writes the address's printer name the same way
  // A key pressed on the page's key bar: the PC key of that KeyboardEvent.code, with no modifier held,
  // exactly as the real key arrives.
  Module.scrivoPage.pressKey = (code, key) => {
    if (!running) return;
    put(0, code);
    put(1, key);
    Module._scrivo_key_down(0, 0, 0, 0, 0, 0, 0);
    Module.scrivoPage.afterEvent();
  };
  // Text that came without a key saying what it is (a phone's keyboard): one character at a time.
  Module.scrivoPage.typeText = text => {
    if (!running) return;
    for (const character of text) {
      put(0, character);
      Module._scrivo_text();
    }
    Module.scrivoPage.afterEvent();
  };
  // In the order of scrivo_key_down's parameters.
  function modifiers(e) {
    const state = name => (e.getModifierState && e.getModifierState(name) ? 1 : 0);
    return [e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, state('AltGraph'), e.metaKey ? 1 : 0,
            state('CapsLock'), state('NumLock')];
  }
  window.addEventListener('keydown', e => {
    if (!running || e.isComposing) return;
    put(0, e.code);
    put(1, e.key);
    if (Module._scrivo_key_down(...modifiers(e))) e.preventDefault();
    Module.scrivoPage.afterEvent();
  });
  window.addEventListener('keyup', e => {
    if (!running) return;
    put(0, e.code);
    if (Module._scrivo_key_up(e.altKey ? 1 : 0)) e.preventDefault();
    Module.scrivoPage.afterEvent();
  });

  function setLook(mono) {
    Module._scrivo_set_look(mono ? 1 : 0);
    // The address follows, so that a reload keeps the look (?mono, not ?mono=).
    const params = new URLSearchParams(window.location.search);
    if (mono) params.set('mono', ''); else params.delete('mono');
    const query = params.toString().replace(/(^|&)mono=(?=&|$)/, '$1mono');
    try {
      window.history.replaceState(null, '', window.location.pathname + (query ? '?' + query : '') + window.location.hash);
    } catch (e) { /* a browser may refuse to change a file:// address; the look changes all the same */ }
  }

  // A page in the background neither blinks nor draws; back in front it shows the picture at once.
  document.addEventListener('visibilitychange', () => {
    if (!running) return;
    Module._scrivo_set_hidden(document.hidden ? 1 : 0);
    resume();
  });

  function start() {
    running = true;
    againControl.hidden = true;
    document.body.dataset.state = 'running';
    if (Module.scrivoPage.beforeRun) Module.scrivoPage.beforeRun();
    const run = Module.ccall('scrivo_run', 'number', ['number', 'number'],
                             [monoControl.checked ? 1 : 0, test && test.stillBlink ? 1 : 0], { async: true });
    if (document.hidden) Module._scrivo_set_hidden(1);
    run.then(() => {
      running = false;
      wakeUp = null;
      againControl.hidden = false;
      document.body.dataset.state = 'ended';
      againControl.focus();  // Enter or Space starts again
    });
  }

  monoControl.checked = new URLSearchParams(window.location.search).has('mono');
  monoControl.addEventListener('change', () => {
    setLook(monoControl.checked);
    monoControl.blur();  // keys are the program's, not the control's
  });
  againControl.addEventListener('click', () => {
    againControl.blur();
    start();
  });
  Module.onRuntimeInitialized = () => {
    if (Module.scrivoPage.onReady) Module.scrivoPage.onReady();
    start();
  };
})();
