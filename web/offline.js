// Served over http(s), the page is an installable web app that keeps working
// offline: this links its manifest (manifest.webmanifest) and registers its
// service worker (service-worker.js) once the page has loaded. Opened from a
// file the page stays as it is: no manifest, which a browser would refuse to
// read from a file, nothing registered, nothing failing. Browsers offer
// service workers only to secure pages (https, or localhost); elsewhere the
// page works online only.
(function () {
  'use strict';
  if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  if (!('serviceWorker' in navigator)) return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(e => {
      console.warn('SCRIVO Printers: no offline copy here: ' + e.message);
    });
  });
})();
