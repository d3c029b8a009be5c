// The page around the program: the canvas scaled by whole multiples, the
// browser's key events handed to the program, the monochrome control, and
// "start again" after Exit. Runs before the module starts.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  // Set only by tests and measurements, before the page loads:
  // { stillBlink, onFrame(canvas), idle }.
  const test = window.scrivoTest || null;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const monoControl = document.getElementById('mono');
  const againControl = document.getElementById('again');
  const area = document.getElementById('area');

  let running = false;
  let wakeUp = null, timer = null;

  // The largest whole multiple of device pixels per picture pixel that fits:
  // sharp on every display density. Where not even one fits, the picture is
  // scaled down to fit, smoothed: whole, rather than cut off.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const fits = Math.min(area.clientWidth * ratio / canvas.width, area.clientHeight * ratio / canvas.height);
    const scale = fits >= 1 ? Math.floor(fits) : Math.max(fits, 0.1);
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
    canvas.classList.toggle('smaller', scale < 1);
  }
  window.addEventListener('resize', fit);
  fit();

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
    present(pixels, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      if (test && test.onFrame) test.onFrame(canvas);
    },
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
    // After this handler: the program runs on once the event is done with.
    Promise.resolve().then(resume);
  });
  window.addEventListener('keyup', e => {
    if (!running) return;
    put(0, e.code);
    if (Module._scrivo_key_up(e.altKey ? 1 : 0)) e.preventDefault();
    Promise.resolve().then(resume);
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
  Module.onRuntimeInitialized = start;
})();
