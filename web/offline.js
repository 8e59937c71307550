// Installs the service worker that keeps the site for use without a
// network. A page opened from the disk has no service worker (browsers
// allow them only on http and https); it needs none, its files are there.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  window.sorimalOffline = navigator.serviceWorker.register('sw.js').then(
    () => navigator.serviceWorker.ready,
    () => null, // no offline copy; the page works as before
  );
})();
