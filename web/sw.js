// The page's service worker: it keeps the page's files when it is
// installed and answers from them first, so that once loaded the page
// opens and works with no network. A new build changes VERSION (the build
// writes it), and the files are fetched again.
const VERSION = 'funcion-@VERSION@';
const FICHEROS = ['./', 'index.html', 'funcion.js', 'pagina.js', 'pagina.css', 'manifest.webmanifest', 'icono.svg'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(VERSION).then((c) => c.addAll(FICHEROS)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((claves) => Promise.all(claves.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(VERSION).then((c) =>
    c.match(e.request, { ignoreSearch: true }).then((r) => r || fetch(e.request))));
});
