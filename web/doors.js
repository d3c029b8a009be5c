// The page's doors to one printer, and the screen as text. The address's
// fragment names a printer (index.html#Epson%20FX-80, encodeURIComponent),
// which the first run opens; while the program runs, the fragment and the
// tab's title follow the printer shown, replacing the address rather than
// adding to the history, so that a copied address opens the same printer. A
// fragment changed from outside opens its printer afresh.
//
// The screen's text, which the canvas cannot give, is kept in a visually
// hidden copy (rows 0-22) and a polite live region (the status line: the menu,
// the search text), so that screen readers, find-in-page and the Copy
// control reach it. A text layer over the canvas would have to match the
// picture's scaling cell by cell; a copy of the text keeps it simple.
// Runs after page.js, which sets up Module.scrivoPage.
(function () {
  'use strict';
  const TITLE = 'SCRIVO Printers';
  const page = Module.scrivoPage;
  const screenText = document.getElementById('screen-text');
  const statusText = document.getElementById('status-text');
  const copyControl = document.getElementById('copy');
  let ownHash = null;
  let firstRun = true;

  page.text = text => {
    const rows = text.split('\n');
    screenText.textContent = rows.slice(0, 23).join('\n').replace(/\n+$/, '');
    if (statusText.textContent !== rows[23]) statusText.textContent = rows[23] || '';
  };

  // 0: the list, 1: a printer (its name), 2: help.
  page.showing = (screen, name) => {
    document.title = name ? name + ' - ' + TITLE : TITLE;
    const hash = name ? '#' + encodeURIComponent(name) : '';
    if (window.location.hash === hash) return;
    ownHash = hash;
    const url = window.location.pathname + window.location.search + hash;
    try {
      window.history.replaceState(null, '', url);
    } catch (e) {
      window.location.replace(hash || '#');  // a browser that refuses replaceState on file://
    }
  };

  // The name the address holds, for the first run only: "Start again" opens the list.
  page.beforeRun = () => {
    if (!firstRun) return;
    firstRun = false;
    let name = window.location.hash.slice(1);
    try { name = decodeURIComponent(name); } catch (e) { /* a stray %: taken as it is */ }
    if (!name) return;
    page.putText(0, name);
    Module._scrivo_set_opening();
  };

  window.addEventListener('hashchange', () => {
    if (window.location.hash === ownHash || (window.location.hash === '#' && ownHash === '')) return;
    window.location.reload();
  });

  copyControl.addEventListener('click', () => {
    const text = screenText.textContent + '\n' + statusText.textContent + '\n';
    copyControl.blur();  // keys are the program's, not the control's
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
  });
})();
