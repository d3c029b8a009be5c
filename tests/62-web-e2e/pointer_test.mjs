// The page under a mouse and under fingers: clicks, double clicks and the
// wheel on the picture of a laptop-sized page; on a phone-sized page with a
// touch screen, taps, the key bar and the text field typed into the way a
// phone's keyboard types (text and compositions, no key events); the
// picture as large as the space allows, in device pixels, following the
// browser's zoom. What the program shows is read from the page's text copy
// of the screen, the address and the title, or compared with the window's
// golden pictures; a selection, which the text does not show, by what Enter
// then opens.
//
// Also writes the README's picture of the page on a phone
// (docs/pictures/page-on-a-phone.png) when the page no longer looks as it
// shows.
//
//   node pointer_test.mjs <page/index.html> <golden picture folder>
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, openPage, settled, picture } from './browser.mjs';
import { decodePng } from './png.mjs';

const [pageFile, goldenDir] = process.argv.slice(2);
if (!pageFile || !goldenDir) throw new Error('usage: node pointer_test.mjs <page/index.html> <golden picture folder>');
const README_PICTURE = fileURLToPath(new URL('../../docs/pictures/page-on-a-phone.png', import.meta.url));

const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const LIST_MENU = '0 Exit; 1 Help; 2 Look: 2';
const HELP_PROMPT = /Go on to next page\? \(Y\/N\) N/;
// Longer than a double click: the next press on the cell is a click of its own.
const AFTER_A_DOUBLE_CLICK = 600;

let chromium;
before(async () => { chromium = await launch(); });
after(async () => { await chromium.close(); });

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
const screenText = page => page.$eval('#screen-text', e => e.textContent);
const statusText = page => page.$eval('#status-text', e => e.textContent);
const titleOf = name => `${name} - SCRIVO Printers`;

async function showsGolden(page, name) {
  const seen = await picture(page);
  return seen.rgba.equals(decodePng(fs.readFileSync(path.join(goldenDir, `${name}.png`))).rgba);
}

// The middle of a cell in CSS pixels, from the canvas's box: 80x25 cells over the picture.
async function cellPoint(page, row, column) {
  const box = await page.$eval('#screen', c => c.getBoundingClientRect().toJSON());
  return { x: box.left + (column + 0.5) * box.width / 80, y: box.top + (row + 0.5) * box.height / 25 };
}

// Where the screen shows a name, as a cell, and the names below it.
async function nameCell(page, name) {
  const rows = (await screenText(page)).split('\n');
  const row = rows.findIndex(text => text.includes(name));
  assert.ok(row >= 0, `${name} is on the screen`);
  return { row, column: rows[row].indexOf(name) };
}
async function nameAt(page, { row, column }) {
  return (await screenText(page)).split('\n')[row].slice(column, column + 36).trim();
}

async function click(page, cell, options) {
  const { x, y } = await cellPoint(page, cell.row, cell.column);
  await page.mouse.click(x, y, options);
  await settled(page);
}
async function tap(page, at) {
  const { x, y } = typeof at === 'string'
    ? await page.$eval(at, e => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })
    : await cellPoint(page, at.row, at.column);
  await page.touchscreen.tap(x, y);
  await settled(page);
}
const key = code => `#key-bar [data-code="${code}"]`;

async function wheel(page, deltaY) {
  await page.mouse.wheel({ deltaY });
  await settled(page);
}

test('a mouse: a click selects a name and a second opens it, a double click, the wheel, the menu', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile);
  await settled(page);
  assert.equal(await page.$eval('#key-bar', b => b.hidden), true, 'no key bar beside a mouse');
  await page.evaluate(() => {
    window.wheelsPrevented = [];
    window.addEventListener('wheel', e => window.wheelsPrevented.push(e.defaultPrevented));
  });

  const dmp = await nameCell(page, 'Apple DMP');
  await click(page, dmp);
  assert.equal(await page.title(), 'SCRIVO Printers', 'one click selects');
  await pause(AFTER_A_DOUBLE_CLICK);
  await click(page, dmp);
  assert.equal(await page.title(), titleOf('Apple DMP'), 'a click on the selected name opens it');
  assert.equal(new URL(page.url()).hash, '#' + encodeURIComponent('Apple DMP'));
  await page.keyboard.press('Digit0');
  await settled(page);

  const ast = await nameCell(page, 'AST TurboLaser Swiss');
  await click(page, ast, { count: 2 });
  assert.equal(await page.title(), titleOf('AST TurboLaser Swiss'), 'a double click opens');
  await page.keyboard.press('Digit0');
  await settled(page);

  // A press released off the picture is no click: Enter opens what was selected before.
  const press = await cellPoint(page, dmp.row, dmp.column);
  await page.mouse.move(press.x, press.y);
  await page.mouse.down();
  await page.mouse.move(2, press.y);
  await page.mouse.up();
  await settled(page);
  await page.keyboard.press('Enter');
  await settled(page);
  assert.equal(await page.title(), titleOf('AST TurboLaser Swiss'), 'the press off the picture selected nothing');
  await page.keyboard.press('Digit0');
  await settled(page);

  // The wheel: a mouse's notch moves a row; a touchpad's small steps add up to one.
  const below = await nameAt(page, { row: ast.row + 1, column: ast.column });
  const above = await nameAt(page, { row: ast.row - 1, column: ast.column });
  await page.mouse.move(press.x, press.y);
  await wheel(page, 100);
  await page.keyboard.press('Enter');
  await settled(page);
  assert.equal(await page.title(), titleOf(below), 'one notch down is one row down');
  await page.keyboard.press('Digit0');
  await settled(page);
  for (let i = 0; i < 8; ++i) await wheel(page, -10);
  await page.keyboard.press('Enter');
  await settled(page);
  assert.equal(await page.title(), titleOf(above), 'eight small steps up are two notches');
  await page.keyboard.press('Digit0');
  await settled(page);

  // The menu's "1 Help"; in help a double click on Y is one Y, a later click another.
  const menu = await statusText(page);
  assert.equal(menu, LIST_MENU);
  await click(page, { row: 23, column: menu.indexOf('1 Help') + 3 });
  assert.ok(await showsGolden(page, 'help_page_1'), 'the click on "1 Help" shows help');
  const y = { row: 23, column: (await statusText(page)).indexOf('(Y/N)') + 1 };
  await click(page, y, { count: 2 });
  assert.match(await statusText(page), HELP_PROMPT);
  assert.ok(!(await showsGolden(page, 'help_page_1')) && !(await showsGolden(page, 'help_page_3')), 'page 2');
  await pause(AFTER_A_DOUBLE_CLICK);
  await click(page, y);
  assert.ok(await showsGolden(page, 'help_page_3'), 'page 3');

  // The browser's zoom is never taken: Ctrl with the wheel.
  assert.ok(await page.evaluate(() => window.wheelsPrevented.length === 9 && window.wheelsPrevented.every(p => p)),
            'the page keeps the plain wheel');
  await page.keyboard.down('Control');
  await page.mouse.wheel({ deltaY: 100 });
  await page.keyboard.up('Control');
  assert.deepEqual(await page.evaluate(() => window.wheelsPrevented.slice(-1)), [false], 'Ctrl and the wheel zoom');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a phone: the picture the full width, taps, the key bar, a name typed as a phone types', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile, '', { viewport: PHONE });
  await settled(page);
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return {
      canvas: [canvas.width, canvas.height], box: [box.left, box.width, box.height, box.bottom],
      bar: document.getElementById('key-bar').hidden ? null : document.getElementById('key-bar').getBoundingClientRect().top,
      keys: [...document.querySelectorAll('#key-bar button')].map(b => [b.getBoundingClientRect().width, b.getBoundingClientRect().height]),
      pressed: document.getElementById('keys-toggle').getAttribute('aria-pressed'),
    };
  });
  assert.deepEqual(layout.canvas, [1170, 650], 'the full width in device pixels');
  assert.equal(layout.box[0], 0);
  assert.equal(layout.box[1], 390);
  assert.ok(layout.bar !== null && layout.bar >= layout.box[3], 'the key bar under the picture');
  assert.equal(layout.pressed, 'true');
  assert.equal(layout.keys.length, 13);
  for (const [width, height] of layout.keys) assert.ok(width >= 44 && height >= 44, `a key for a thumb: ${width}x${height}`);

  // A tap on a name selects it, a second tap opens it.
  const dmp = await nameCell(page, 'Apple DMP');
  await tap(page, dmp);
  assert.equal(await page.title(), 'SCRIVO Printers', 'one tap selects');
  await pause(AFTER_A_DOUBLE_CLICK);
  await tap(page, dmp);
  assert.equal(await page.title(), titleOf('Apple DMP'));

  // The keys: Exit, Down and Enter, Help, Y and N.
  await tap(page, key('F7'));
  assert.equal(await page.title(), 'SCRIVO Printers');
  assert.equal(await statusText(page), LIST_MENU);
  const below = await nameAt(page, { row: dmp.row + 1, column: dmp.column });
  await tap(page, key('ArrowDown'));
  await tap(page, key('Enter'));
  assert.equal(await page.title(), titleOf(below));
  await tap(page, key('F7'));
  await tap(page, key('F3'));
  assert.ok(await showsGolden(page, 'help_page_1'));
  await tap(page, key('KeyY'));
  await tap(page, key('KeyY'));
  assert.ok(await showsGolden(page, 'help_page_3'));
  await tap(page, key('KeyN'));
  assert.equal(await statusText(page), LIST_MENU);

  // Typing: text without key events, then Enter on the bar; the field keeps the focus (and the
  // phone its keyboard) and stays empty.
  await tap(page, '#typing');
  await page.keyboard.sendCharacter('epson fx-85');
  await settled(page);
  assert.equal(await statusText(page), 'Name Search: EPSON FX-85');
  assert.equal(await page.$eval('#typing', f => f.value), '');
  await tap(page, key('Enter'));
  assert.equal(await page.title(), titleOf('Epson FX-85'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  await tap(page, key('F7'));

  // A keyboard that composes words: each change reaches the search at once, a letter it takes back
  // as Backspace; Backspace in the empty field, as a key without a code or as the field's request.
  const cdp = await page.createCDPSession();
  const steps = [
    [() => page.keyboard.sendCharacter('ep'), 'EP'],
    [() => cdp.send('Input.imeSetComposition', { text: 'sa', selectionStart: 2, selectionEnd: 2 }), 'EPSA'],
    [() => cdp.send('Input.imeSetComposition', { text: 'so', selectionStart: 2, selectionEnd: 2 }), 'EPSO'],
    [() => cdp.send('Input.insertText', { text: 'son' }), 'EPSON'],
    [async () => {
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Backspace', code: '', windowsVirtualKeyCode: 8 });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace', code: '', windowsVirtualKeyCode: 8 });
    }, 'EPSO'],
    [() => page.$eval('#typing', f => f.dispatchEvent(new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true }))), 'EPS'],
    [() => tap(page, key('Backspace')), 'EP'],
  ];
  for (const [step, search] of steps) {
    await step();
    await settled(page);
    assert.equal(await statusText(page), `Name Search: ${search}`);
  }
  assert.equal(await page.$eval('#typing', f => f.value), '');

  // The control hides the bar, and the picture keeps its width.
  await tap(page, '#keys-toggle');
  assert.equal(await page.$eval('#key-bar', b => b.hidden), true);
  assert.equal(await page.$eval('#keys-toggle', b => b.getAttribute('aria-pressed')), 'false');
  assert.equal(await page.$eval('#screen', c => c.getBoundingClientRect().width), 390);
  assert.deepEqual(errors, []);
  await page.close();
});

// Where the canvas stands and what it holds, against the space it is given.
async function measure(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect(), area = document.getElementById('area').getBoundingClientRect();
    return { ratio: window.devicePixelRatio, width: canvas.width, height: canvas.height, cssWidth: box.width,
             cssHeight: box.height, inside: box.left >= area.left && box.top >= area.top - 0.01 &&
             box.right <= area.right + 0.01 && box.bottom <= area.bottom + 0.01,
             areaWidth: area.width, areaHeight: area.height, whole: canvas.classList.contains('whole') };
  });
}

// The largest picture of its proportions that fits, drawn one canvas pixel per device pixel; a
// whole multiple is pixelated, with the frame's pixels copied, not smoothed.
async function expectFills(page, what) {
  const m = await measure(page);
  const say = `${what}: ${JSON.stringify(m)}`;
  assert.ok(m.inside, `inside its space; ${say}`);
  assert.ok(Math.abs(m.cssWidth * m.ratio - m.width) < 1 && Math.abs(m.cssHeight * m.ratio - m.height) < 1,
            `one canvas pixel a device pixel; ${say}`);
  assert.ok(Math.abs(m.height - m.width * 400 / 720) <= 1, `the proportions; ${say}`);
  if (m.whole) {
    assert.equal(m.width % 720, 0, `a whole multiple; ${say}`);
    const scale = m.width / 720;
    const same = await page.evaluate(k => {
      const frame = window.scrivoTest.frame.getContext('2d').getImageData(0, 0, 720, 400).data;
      const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 720 * k, 400 * k).data;
      for (let y = 0; y < 400 * k; ++y) {
        for (let x = 0; x < 720 * k; ++x) {
          const a = (y * 720 * k + x) * 4, b = (Math.floor(y / k) * 720 + Math.floor(x / k)) * 4;
          if (shown[a] !== frame[b] || shown[a + 1] !== frame[b + 1] || shown[a + 2] !== frame[b + 2]) return false;
        }
      }
      return true;
    }, scale);
    assert.ok(same, `each frame pixel a ${scale}x${scale} square; ${say}`);
  } else {
    const touches = Math.abs(m.width - m.areaWidth * m.ratio) <= 1 || Math.abs(m.height - m.areaHeight * m.ratio) <= 1;
    assert.ok(touches, `as large as the space allows; ${say}`);
  }
  return m;
}

test('the picture fills its space, a whole multiple or drawn sharp, and follows the zoom', async () => {
  const cases = [
    { what: 'a laptop', viewport: { width: 1000, height: 600 } },
    { what: 'a laptop at 150%', viewport: { width: 1000, height: 600, deviceScaleFactor: 1.5 } },
    { what: 'room for twice the size', viewport: { width: 1460, height: 900 }, whole: true },
    { what: 'a phone on its side', viewport: { ...PHONE, width: PHONE.height, height: PHONE.width } },
  ];
  for (const c of cases) {
    const { page, errors } = await openPage(chromium.browser, pageFile, '', { viewport: c.viewport });
    await settled(page);
    const m = await expectFills(page, c.what);
    if (c.whole) assert.ok(m.whole, `${c.what}: a whole multiple`);
    assert.deepEqual(errors, []);
    await page.close();
  }

  // Ctrl-+ changes the ratio of device pixels to CSS pixels: the picture keeps its place on the
  // page and gets twice the device pixels.
  const { page, errors } = await openPage(chromium.browser, pageFile);
  await settled(page);
  const before = await measure(page);
  await page.setViewport({ width: 1000, height: 600, deviceScaleFactor: 2 });
  // Headless chromium updates the page's rendering (media queries among it) only for a frame it is
  // asked for, where a display asks for the next one by itself: a screenshot asks.
  await page.screenshot();
  await page.waitForFunction(w => document.getElementById('screen').width !== w, { timeout: 5000 }, before.width);
  const zoomed = await expectFills(page, 'zoomed in');
  assert.ok(Math.abs(zoomed.width - 2 * before.width) <= 2, `twice the device pixels: ${before.width}, ${zoomed.width}`);
  assert.ok(Math.abs(zoomed.cssWidth - before.cssWidth) <= 1, 'the same CSS size');
  assert.ok(await showsGolden(page, 'list_first_page'));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a phone on its side: the keys beside the picture', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile, '',
                                          { viewport: { ...PHONE, width: PHONE.height, height: PHONE.width } });
  await settled(page);
  const [screen, bar] = await page.evaluate(() => ['screen', 'key-bar'].map(id => document.getElementById(id).getBoundingClientRect().toJSON()));
  assert.ok(bar.left >= screen.right, 'the bar beside the picture');
  assert.ok(screen.width >= 0.75 * PHONE.height, `most of the width: ${screen.width}`);
  await tap(page, key('ArrowRight'));
  await tap(page, key('Enter'));
  assert.equal(await page.title(), titleOf('AMT Office Printer'));
  assert.deepEqual(errors, []);
  await page.close();
});

// The README's picture: the page on a phone, a name being typed. Written only when it no longer
// shows what the page draws (so a run with nothing changed leaves the file alone).
test('the README\'s picture of the page on a phone', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile, '',
                                          { viewport: { ...PHONE, deviceScaleFactor: 2 } });
  await settled(page);
  await tap(page, '#typing');
  await page.keyboard.sendCharacter('epson fx');
  await page.$eval('#typing', f => f.blur());  // no blinking caret in the picture
  await settled(page);
  const shot = Buffer.from(await page.screenshot({ type: 'png' }));
  const seen = decodePng(shot);
  const kept = fs.existsSync(README_PICTURE) ? decodePng(fs.readFileSync(README_PICTURE)) : null;
  if (!kept || kept.width !== seen.width || !kept.rgba.equals(seen.rgba)) {
    fs.mkdirSync(path.dirname(README_PICTURE), { recursive: true });
    fs.writeFileSync(README_PICTURE, shot);
    console.log(`# wrote ${README_PICTURE}: the page looks different now; commit it with the change`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
