// The page as it reaches people: served over http from 127.0.0.1 by a small
// server of this test, it registers its service worker, which caches the
// page's files and deletes an older release's cache; with the server
// stopped, the page opens again from that cache, ?mono too. (Puppeteer's
// offline mode would not reach the service worker, so the server really
// stops.) The manifest parses in the browser and names icons that exist; the
// release archive, unpacked, opens from disk; a first visit reads what the
// page is; after Exit the page says so and "Start again" is a large control
// that Enter works.
//
//   node web_app_test.mjs <page/index.html> <golden picture folder>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, before, after } from 'node:test';

import { launch, openPage, settled, picture } from './browser.mjs';
import { decodePng } from './png.mjs';

const [pageFile, goldenDir] = process.argv.slice(2);
if (!pageFile || !goldenDir) throw new Error('usage: node web_app_test.mjs <page/index.html> <golden picture folder>');
const pageDir = path.dirname(path.resolve(pageFile));
const here = path.dirname(fileURLToPath(import.meta.url));
const VERSION = fs.readFileSync(path.join(here, '../../CMakeLists.txt'), 'utf8').match(/project\(\S+ VERSION ([0-9.]+)/)[1];

let chromium;
before(async () => { chromium = await launch(); });
after(async () => { await chromium.close(); });

// Every file under a folder, relative to it, sorted.
function filesUnder(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap(entry =>
    entry.isDirectory() ? filesUnder(path.join(dir, entry.name), `${prefix}${entry.name}/`) : [prefix + entry.name]).sort();
}

// The page's folder over http on 127.0.0.1, never cached by the browser
// itself; /blank.html is an empty page of the same origin.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png' };
async function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    const file = path.join(dir, name);
    const body = name === 'blank.html' ? '<!DOCTYPE html><title>blank</title>'
               : file.startsWith(dir + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile() ? fs.readFileSync(file)
               : null;
    response.writeHead(body === null ? 404 : 200,
                       { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(body);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    async stop() {
      server.closeAllConnections();
      await new Promise(resolve => server.close(resolve));
    },
  };
}

async function showsGolden(page, name) {
  const seen = await picture(page);
  return seen.rgba.equals(decodePng(fs.readFileSync(path.join(goldenDir, `${name}.png`))).rgba);
}

test('served from 127.0.0.1, the page caches itself and opens again with the server stopped', async () => {
  const server = await serve(pageDir);
  // An older release's cache, which the worker deletes, and another program's, which it keeps.
  const other = await chromium.browser.newPage();
  await other.goto(`${server.origin}/blank.html`);
  await other.evaluate(() => Promise.all([caches.open('scrivo-printers-0.9.0'), caches.open('another-program')]));

  const { page, errors } = await openPage(chromium.browser, `${server.origin}/index.html`);
  await settled(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  const cached = await page.evaluate(async () => {
    const names = (await caches.keys()).sort();
    const files = {};
    for (const name of names) files[name] = (await (await caches.open(name)).keys()).map(r => new URL(r.url).pathname);
    return { names, files };
  });
  assert.deepEqual(cached.names, ['another-program', `scrivo-printers-${VERSION}`]);
  const pageFiles = filesUnder(pageDir).filter(f => f !== 'service-worker.js');
  assert.deepEqual(cached.files[`scrivo-printers-${VERSION}`].sort(), pageFiles.map(f => `/${f}`).sort(),
                   'every file of the page is cached');
  assert.deepEqual(errors, []);
  await page.close();
  await other.close();
  await server.stop();

  const offline = await openPage(chromium.browser, `${server.origin}/index.html`);
  await settled(offline.page);
  assert.ok(await showsGolden(offline.page, 'list_first_page'), 'offline, the list shows');
  assert.deepEqual(offline.errors, []);
  await offline.page.close();

  // The address with a query is the cached index.html: help page 3 in the monochrome look.
  const mono = await openPage(chromium.browser, `${server.origin}/index.html`, '?mono');
  await settled(mono.page);
  for (const key of ['Digit1', 'KeyY', 'KeyY']) await mono.page.keyboard.press(key);
  await settled(mono.page);
  assert.ok(await showsGolden(mono.page, 'help_page_3_mono'), 'offline, index.html?mono runs in monochrome');
  assert.deepEqual(mono.errors, []);
  await mono.page.close();
});

test('the manifest parses in the browser, names icons that exist, and makes the page installable', async () => {
  const server = await serve(pageDir);
  try {
    const { page, errors } = await openPage(chromium.browser, `${server.origin}/index.html`);
    await settled(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    const cdp = await page.createCDPSession();
    const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'SCRIVO Printers');
    assert.ok(manifest.short_name.length <= 12, 'a short name fits under an icon');
    assert.equal(manifest.display, 'standalone');
    const sizes = [];
    for (const icon of manifest.icons) {
      const png = decodePng(fs.readFileSync(path.join(pageDir, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      sizes.push(icon.sizes);
    }
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icon sizes ${sizes}`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    // Every file the page links to is there: the manifest, the icons.
    for (const link of await page.$$eval('link[href]', links => links.map(l => l.getAttribute('href')))) {
      assert.ok(fs.existsSync(path.join(pageDir, link)), `${link} is missing`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await server.stop();
  }
});

test('the release archive, unpacked, holds the page and the copyright and opens from disk', async () => {
  const archive = path.join(path.dirname(pageDir), `scrivo-printers-web-${VERSION}.zip`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivo-archive-'));
  try {
    execFileSync('cmake', ['-E', 'tar', 'xf', archive], { cwd: dir });
    const root = path.join(dir, `scrivo-printers-web-${VERSION}`);
    assert.deepEqual(filesUnder(dir), filesUnder(pageDir).concat('copyright').sort()
                                        .map(f => `scrivo-printers-web-${VERSION}/${f}`));
    const { page, errors } = await openPage(chromium.browser, path.join(root, 'index.html'));
    await settled(page);
    assert.ok(await showsGolden(page, 'list_first_page'), 'the list shows');
    assert.deepEqual(errors, [], 'opened from a file, no worker is registered and nothing fails');
    await page.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a first visit reads what the page is; after Exit it says the program has ended and Enter starts it again',
     async () => {
  const { page, errors } = await openPage(chromium.browser, pageFile);
  await settled(page);
  const description = await page.$eval('meta[name="description"]', m => m.content);
  assert.match(description, /printers/);
  const about = await page.$eval('#about', e => ({ text: e.innerText, top: e.getBoundingClientRect().top }));
  const screenBottom = await page.$eval('#screen', e => e.getBoundingClientRect().bottom);
  assert.match(about.text, /arrow keys/, 'how to begin');
  assert.ok(about.top >= screenBottom, 'the line stands under the picture');
  assert.equal(await page.$eval('#ended', e => getComputedStyle(e).display), 'none');

  await page.keyboard.press('Digit0');
  await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 10000 });
  assert.match(await page.$eval('#ended', e => e.innerText), /The program has ended\./);
  const again = await page.$eval('#again', b => {
    const box = b.getBoundingClientRect();
    return { width: box.width, height: box.height, focused: document.activeElement === b,
             font: parseFloat(getComputedStyle(b).fontSize) };
  });
  assert.ok(again.height >= 40 && again.width >= 150 && again.font >= 20, `a large control: ${JSON.stringify(again)}`);
  assert.ok(again.focused, 'it has the focus');

  await page.evaluate(() => { window.scrivoTest.idle = false; });
  await page.keyboard.press('Enter');
  await settled(page);
  assert.ok(await showsGolden(page, 'list_first_page'), 'the program runs again');
  assert.equal(await page.$eval('#ended', e => getComputedStyle(e).display), 'none');
  assert.deepEqual(errors, []);
  await page.close();
});
