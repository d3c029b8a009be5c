// The pointer on the picture: a mouse's left button, a pen's tip or a finger
// pressed and released on a cell, and the wheel in notches, handed to the
// program, which decides what a click on each cell means. Pointer events
// only, for mouse, pen and touch alike: a tap is one click, not a touch, a
// mouse and a click event each. The canvas lets the browser pan and
// pinch-zoom (touch-action: manipulation) but not zoom on a double tap, which
// is a double click here. Runs after picture.js.
(function () {
  'use strict';
  const page = Module.scrivoPage;
  const canvas = document.getElementById('screen');

  // A second press on the same cell this soon after the first is a double click. Browsers do not
  // tell the system's interval, and event.detail counts clicks unreliably for pointer events.
  const DOUBLE_CLICK_MS = 500;
  // A line as Chromium scrolls one, in CSS pixels; a page counts as the list's 20 rows.
  const LINE_PIXELS = 40;
  const PAGE_LINES = 20;

  const OFF_SCREEN = { row: -1, column: -1 };
  let lastPress = null;  // { row, column, time, clicks }
  let pressing = null;   // the pointerId whose release completes a click
  let wheelLines = 0;    // the wheel's turn not yet a notch, in lines; its sign is the direction

  // The cell under an event: CSS pixels through the canvas's box into the picture's device pixels,
  // and the program's own rule from there.
  function cellOf(e) {
    const fit = page.fit;
    const box = canvas.getBoundingClientRect();
    if (!fit || box.width === 0 || box.height === 0) return OFF_SCREEN;
    const x = fit.x + (e.clientX - box.left) * fit.width / box.width;
    const y = fit.y + (e.clientY - box.top) * fit.height / box.height;
    const cell = Module._scrivo_cell_at(x, y);
    return cell < 0 ? OFF_SCREEN : { row: Math.floor(cell / 80), column: cell % 80 };
  }

  canvas.addEventListener('pointerdown', e => {
    if (!page.running || !e.isPrimary || e.button !== 0) return;
    const cell = cellOf(e);
    const again = lastPress && lastPress.row === cell.row && lastPress.column === cell.column &&
                  e.timeStamp - lastPress.time <= DOUBLE_CLICK_MS;
    const clicks = again ? lastPress.clicks + 1 : 1;
    lastPress = { row: cell.row, column: cell.column, time: e.timeStamp, clicks };
    pressing = e.pointerId;
    // The release comes here even off the canvas (and then completes no click).
    try { canvas.setPointerCapture(e.pointerId); } catch (error) { /* the pointer is gone already */ }
    Module._scrivo_pointer_down(cell.row, cell.column, clicks);
    page.afterEvent();
  });

  canvas.addEventListener('pointerup', e => {
    if (e.pointerId !== pressing) return;
    pressing = null;
    if (!page.running) return;
    const cell = cellOf(e);
    Module._scrivo_pointer_up(cell.row, cell.column);
    page.afterEvent();
  });

  // The browser took the press over: the finger pans or pinches.
  canvas.addEventListener('pointercancel', e => {
    if (e.pointerId !== pressing) return;
    pressing = null;
    lastPress = null;
    if (!page.running) return;
    Module._scrivo_pointer_cancel();
    page.afterEvent();
  });

  function linesOf(e) {
    if (e.deltaMode === WheelEvent.DOM_DELTA_LINE) return e.deltaY;
    if (e.deltaMode === WheelEvent.DOM_DELTA_PAGE) return e.deltaY * PAGE_LINES;
    return e.deltaY / LINE_PIXELS;
  }

  // One notch per step of the wheel: a mouse's notch (one event of a line or more: 53 to 120 pixels,
  // or 3 lines, by system) is one notch, whatever the system scrolls by; a touchpad's small steps
  // add up to a notch a line. Turning back starts afresh. Ctrl with the wheel is the browser's zoom
  // (a touchpad's pinch comes so too), and a sideways turn its scrolling: neither is taken.
  canvas.addEventListener('wheel', e => {
    if (!page.running || e.ctrlKey || e.deltaY === 0) return;
    e.preventDefault();
    const lines = linesOf(e);
    if (Math.sign(lines) !== Math.sign(wheelLines)) wheelLines = 0;
    wheelLines += lines;
    if (Math.abs(wheelLines) < 1) return;
    const cell = cellOf(e);
    Module._scrivo_wheel(cell.row, cell.column, wheelLines < 0 ? 1 : 0);
    wheelLines = 0;
    page.afterEvent();
  }, { passive: false });
})();
