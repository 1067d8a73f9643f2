# The page's own files, by their paths in the web build folder: what its service worker keeps for offline use and
# hashes into its cache's name (cmake/page_worker.cmake), and all a static server needs beside the worker.
set(KORVELIN_PAGE_FILES
  index.html
  korvelin.js
  korvelin.wasm
  favicon.ico
  korvelin.webmanifest
  icons/korvelin-192.png
  icons/korvelin-512.png
  icons/korvelin-maskable-512.png)
