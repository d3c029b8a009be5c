// The key bar for touch screens, under the picture: the PC keys the screens
// ask for, each pressed exactly as the real key arrives, and a text field
// that brings up a phone's keyboard, whose typing reaches the program as
// text. Shown where the main pointer is a finger, hidden where there is a
// mouse (and so, most likely, a keyboard); the "On-screen keys" control
// shows or hides it either way, for this visit only. Runs after page.js.
(function () {
  'use strict';
  const page = Module.scrivoPage;
  const bar = document.getElementById('key-bar');
  const field = document.getElementById('typing');
  const toggle = document.getElementById('keys-toggle');

  // A key held down repeats, as the PC's typematic does, after this long and this often.
  const REPEAT_DELAY_MS = 500;
  const REPEAT_EVERY_MS = 100;

  // --- The keys -------------------------------------------------------------
  // Each button names its key as a KeyboardEvent does: data-code, data-key.
  let repeating = null;
  function stopRepeating() {
    clearTimeout(repeating);
    clearInterval(repeating);
    repeating = null;
  }
  function press(button) {
    page.pressKey(button.dataset.code, button.dataset.key);
  }

  bar.addEventListener('pointerdown', e => {
    const button = e.target.closest('button[data-code]');
    if (!button || !e.isPrimary || e.button !== 0) return;
    // The focus stays where it is: in the text field the phone's keyboard stays up.
    e.preventDefault();
    stopRepeating();
    press(button);
    if ('repeat' in button.dataset) {
      repeating = setTimeout(() => { repeating = setInterval(() => press(button), REPEAT_EVERY_MS); },
                             REPEAT_DELAY_MS);
    }
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerout']) bar.addEventListener(type, stopRepeating);
  window.addEventListener('blur', stopRepeating);  // the release may never reach a page left behind
  // A click that no pointer made (a screen reader's) works the key too; a pointer's click follows
  // its pointerdown, which already did.
  bar.addEventListener('click', e => {
    const button = e.target.closest('button[data-code]');
    if (button && e.detail === 0) press(button);
  });

  // --- The text field -------------------------------------------------------
  // A phone's keyboard sends keydown events that say nothing ("Unidentified") and delivers its text
  // through input events, often as a composition it keeps changing until a word is done. The
  // program gets each change at once, as typing: the new characters, or Backspaces for the ones the
  // keyboard took back. The field is emptied whenever no composition is open, so that Backspace in
  // it has nothing to delete and is the program's.
  let sent = [];  // the characters of the open composition that the program has

  function sendChanges() {
    const now = Array.from(field.value);
    let same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) ++same;
    for (let i = same; i < sent.length; ++i) page.pressKey('Backspace', 'Backspace');
    page.typeText(now.slice(same).join(''));
    sent = now;
  }
  function endComposition() {
    sendChanges();
    field.value = '';
    sent = [];
  }

  field.addEventListener('input', e => {
    if (e.isComposing) sendChanges();
    else endComposition();
  });
  field.addEventListener('compositionend', endComposition);
  // Backspace with nothing to delete: the keyboard's request, or its key event where it has no code.
  field.addEventListener('beforeinput', e => {
    if (e.inputType === 'deleteContentBackward' && field.value === '') {
      e.preventDefault();
      page.pressKey('Backspace', 'Backspace');
    }
  });
  // Keys with a code are the page's as anywhere (page.js); a phone's Enter and Backspace may come
  // without one.
  field.addEventListener('keydown', e => {
    if (e.code || e.isComposing) return;
    if (e.key === 'Enter' || (e.key === 'Backspace' && field.value === '')) {
      e.preventDefault();
      page.pressKey(e.key, e.key);
    }
  });

  // --- Shown or hidden ------------------------------------------------------
  const fingers = window.matchMedia('(pointer: coarse)');
  let chosen = null;  // the visitor's choice (true: shown), or none yet: the device decides
  function touchScreen() {
    // A browser that does not know the query answers it with "not all".
    return fingers.media === 'not all' ? navigator.maxTouchPoints > 0 : fingers.matches;
  }
  function show() {
    const shown = chosen === null ? touchScreen() : chosen;
    bar.hidden = !shown;
    document.body.classList.toggle('keys-shown', shown);
    toggle.setAttribute('aria-pressed', String(shown));
    if (!shown) stopRepeating();
  }
  fingers.addEventListener('change', show);
  toggle.addEventListener('click', () => {
    chosen = bar.hidden;
    show();
    toggle.blur();  // keys are the program's, not the control's
  });
  show();
})();
