// A copy of the built page as a host holds it, in a folder of its own: the files its service worker keeps and the
// worker, which the tests change and build anew as a new build of the page would come.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { repo, webDir } from './harness.mjs';

export const WorkerFile = 'service-worker.js';

// What the worker in `folder` keeps, as the build wrote it: its list of the page's files and its build's hash.
export function workerBuild(folder) {
  const worker = readFileSync(path.join(folder, WorkerFile), 'utf8');
  const files = worker.match(/^const PageFiles = (\[.*\]);$/m);
  const hash = worker.match(/^const BuildHash = '([0-9a-f]+)';$/m);
  if (files === null || hash === null) throw new Error(`${folder}/${WorkerFile} names no files or no hash`);
  return { files: JSON.parse(files[1]), hash: hash[1], worker };
}

// The built page's files, copied into a fresh folder.
export function copyPage() {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvelin-page-'));
  for (const file of [...workerBuild(webDir).files, WorkerFile]) {
    mkdirSync(path.dirname(path.join(folder, file)), { recursive: true });
    copyFileSync(path.join(webDir, file), path.join(folder, file));
  }
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Writes the worker of the page in `folder` as the build does after every change of the page's files.
export function buildWorker(folder) {
  execFileSync('cmake', [`-DPAGE_DIR=${folder}`, '-P', path.join(repo, 'cmake/page_worker.cmake')],
    { stdio: ['ignore', 'inherit', 'inherit'] });
  return workerBuild(folder);
}
