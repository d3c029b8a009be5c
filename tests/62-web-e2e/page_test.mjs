// The web page in a real browser: the banner, the list, a search, a printer
// screen, help, the grey keys, Alt with keypad digits, the monochrome
// control and ?mono, Exit and starting again. Each screen's pixels, as the
// canvas holds them unscaled, must equal the window's golden picture: the
// same renderer gives the same pixels.
//
// Synthetic key events report Num Lock off, so the keypad keys are sent as
// what they are with Num Lock off (Numpad6 is Right, Numpad5 the centre).
// Keys the browser keeps for itself (Ctrl-W, Ctrl-T, Ctrl-N ...) are left
// out: a page never sees them.
//
//   node page_test.mjs <page/index.html> <golden picture folder>
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test, before, after } from 'node:test';

import { launch, openPage, settled, picture } from './browser.mjs';
import { decodePng, encodePng } from './png.mjs';

const [pageFile, goldenDir] = process.argv.slice(2);
if (!pageFile || !goldenDir) throw new Error('usage: node page_test.mjs <page/index.html> <golden picture folder>');

let chromium;
before(async () => { chromium = await launch(); });
after(async () => { await chromium.close(); });

// Compares the canvas with a golden picture; a difference writes the observed
// picture next to the expected one and names the first differing pixel.
async function expectGolden(page, name) {
  const seen = await picture(page);
  const expectedFile = path.join(goldenDir, `${name}.png`);
  const expected = decodePng(fs.readFileSync(expectedFile));
  assert.equal(expected.width * expected.height * 4, seen.rgba.length, `${name}: size`);
  if (seen.rgba.equals(expected.rgba)) return;
  const observedFile = path.join(goldenDir, `${name}.observed.png`);
  fs.writeFileSync(observedFile, encodePng(seen));
  let i = 0;
  while (seen.rgba[i] === expected.rgba[i]) ++i;
  const pixel = i >> 2;
  assert.fail(`${name}: pixel (${pixel % 720}, ${Math.floor(pixel / 720)}) differs; observed picture: ${observedFile}`);
}

async function differsFromGolden(page, name) {
  const seen = await picture(page);
  return !seen.rgba.equals(decodePng(fs.readFileSync(path.join(goldenDir, `${name}.png`))).rgba);
}

async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
  await settled(page);
}

const rgbAt = (row, x) => row.slice(x * 4, x * 4 + 3);

test('from the banner through every screen to Exit and a second start', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile);
  const k = page.keyboard;

  // The banner: the first frame holds the reverse bar on the status line, from
  // its leading blanks (light grey) to its text.
  await settled(page);
  const banner = await page.evaluate(() => window.scrivoTest.firstFrameStatusRow);
  assert.deepEqual(rgbAt(banner, 2 * 9 + 4), [0xaa, 0xaa, 0xaa], 'the banner is a light grey bar');
  assert.deepEqual(rgbAt(banner, 79 * 9 + 4), [0, 0, 0], 'column 79 stays black');
  await expectGolden(page, 'list_first_page');

  // The grey keys, Num Lock off: plus goes to the screen's bottom row, minus back to its top.
  await press(page, 'NumpadAdd');
  assert.ok(await differsFromGolden(page, 'list_first_page'), 'grey plus moved the selection');
  await press(page, 'NumpadSubtract');
  await expectGolden(page, 'list_first_page');

  // Help, its pages in both looks (the page's control), any key back to the list.
  await press(page, 'Digit1');
  await expectGolden(page, 'help_page_1');
  await press(page, 'KeyY', 'KeyY');
  await expectGolden(page, 'help_page_3');
  await page.click('#mono');
  await expectGolden(page, 'help_page_3_mono');
  assert.match(page.url(), /\?mono$/, 'a reload keeps the look');
  await page.click('#mono');
  await expectGolden(page, 'help_page_3');
  assert.doesNotMatch(page.url(), /mono/);
  await press(page, 'Space');
  await expectGolden(page, 'list_first_page');

  // A search begun with a composed "A" (Alt, keypad 6 and 5), ended with keypad Enter.
  await k.down('AltLeft');
  await k.press('Numpad6');
  await k.press('Numpad5');
  await k.up('AltLeft');
  await press(page, 'KeyL', 'KeyP', 'KeyS', 'NumpadEnter');
  await expectGolden(page, 'detail_alps_p2000');

  // Back to the list, then Exit: the cleared screen, no cursor, and a way to start again.
  await press(page, 'F7');
  await k.press('Digit0');
  await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 10000 });
  const end = await picture(page);
  assert.ok(end.rgba.every((v, i) => v === (i % 4 === 3 ? 255 : 0)), 'the screen is cleared to black');
  assert.equal(await page.$eval('#again', b => b.hidden), false, '"Start again" shows');

  const prevented = await page.evaluate(() => window.scrivoTest.prevented);
  for (const code of ['NumpadAdd', 'Digit1', 'KeyY', 'Space', 'AltLeft', 'Numpad6', 'NumpadEnter', 'F7', 'Digit0']) {
    assert.equal(prevented[code], true, `${code} is kept from the browser`);
  }

  await page.evaluate(() => { window.scrivoTest.idle = false; });
  await page.click('#again');
  await settled(page);
  assert.equal(await page.$eval('#again', b => b.hidden), true);
  await expectGolden(page, 'list_first_page');
  assert.deepEqual(errors, []);
  await page.close();
});

test('?mono in the address starts in the monochrome look', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile, '?mono');
  await settled(page);
  assert.equal(await page.$eval('#mono', c => c.checked), true);
  await press(page, 'Digit1', 'KeyY', 'KeyY');
  await expectGolden(page, 'help_page_3_mono');
  assert.deepEqual(errors, []);
  await page.close();
});

// Makes the page hidden or visible as a background tab would be, with the event browsers send.
async function setHidden(page, hidden) {
  await page.evaluate(h => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const frames = page => page.evaluate(() => window.scrivoTest.frames);
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

test('a page in the background neither blinks nor draws, and shows the picture at once when back', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile, '', { blinking: true });
  // With the cursor blinking the program never waits without a time limit: wait for the list instead.
  await page.waitForFunction(() => document.body.dataset.state === 'running' && window.scrivoTest.frames > 2,
                             { timeout: 10000 });
  const before = await frames(page);
  await pause(700);
  assert.ok(await frames(page) > before, 'the cursor blinks in front');

  await setHidden(page, true);
  await pause(100);
  const hidden = await frames(page);
  await pause(1000);
  await page.keyboard.press('NumpadAdd');  // keys still reach the program
  await pause(300);
  assert.equal(await frames(page), hidden, 'no frame while hidden');

  await setHidden(page, false);
  await page.waitForFunction(n => window.scrivoTest.frames > n, { timeout: 2000 }, hidden);
  assert.ok(await differsFromGolden(page, 'list_first_page'), 'the key typed while hidden shows');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a window smaller than the picture shows it whole, scaled down', async () => {
  for (const viewport of [{ width: 500, height: 500 }, { width: 800, height: 300 }]) {
    const { page, errors } = await openPage(chromium.browser, pageFile, '', { viewport });
    await settled(page);
    const box = await page.$eval('#screen', c => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    });
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width && box.bottom <= viewport.height,
              `inside ${viewport.width}x${viewport.height}: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.width / box.height - 720 / 400) < 0.02, 'the proportions kept');
    assert.ok(box.width < 720, 'scaled down');
    await expectGolden(page, 'list_first_page');
    assert.deepEqual(errors, []);
    await page.close();
  }
});

const screenText = page => page.$eval('#screen-text', e => e.textContent);
const statusText = page => page.$eval('#status-text', e => e.textContent);

test('the address names a printer; the address, the title and the screen\'s text follow the printer shown', async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile, '#' + encodeURIComponent('Epson FX-80'));
  await settled(page);
  assert.match(await screenText(page), /NAME: Epson FX-80 /);
  assert.equal(await page.title(), 'Epson FX-80 - SCRIVO Printers');
  assert.equal(await statusText(page), '0 Exit; 1 Help; 2 Previous Printer; 3 Next Printer: 0');
  await press(page, 'ArrowDown');
  assert.match(await screenText(page), /NAME: Epson FX-85 /);
  assert.equal(new URL(page.url()).hash, '#' + encodeURIComponent('Epson FX-85'));
  assert.equal(await page.title(), 'Epson FX-85 - SCRIVO Printers');
  await press(page, 'Digit0');
  assert.equal(new URL(page.url()).hash, '', 'the list has no fragment');
  assert.equal(await page.title(), 'SCRIVO Printers');
  assert.equal(await statusText(page), '0 Exit; 1 Help; 2 Look: 2');
  assert.doesNotMatch(await screenText(page), /\n$/, 'no empty rows at the end');

  // A fragment changed from outside opens its printer; one with a slash and a space too.
  await page.evaluate(() => { window.location.hash = '#' + encodeURIComponent('Canon A1 Pica N/R'); });
  await page.waitForFunction(() => /NAME: Canon A1 Pica N\/R/.test(document.getElementById('screen-text').textContent),
                             { timeout: 10000 });
  assert.deepEqual(errors, []);
  await page.close();
});

test('a name in the address that fits several printers or none is said on the status line', async () => {
  for (const [fragment, said] of [['epson%20lq', '4 printers fit "epson lq"'], ['zzz', 'no printer fits "zzz"']]) {
    const { page, errors } = await openPage(chromium.browser, pageFile, '#' + fragment);
    await settled(page);
    assert.equal(await statusText(page), said);
    await press(page, 'ArrowDown');
    assert.equal(await statusText(page), '0 Exit; 1 Help; 2 Look: 2');
    assert.deepEqual(errors, []);
    await page.close();
  }
});
