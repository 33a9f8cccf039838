// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's folder as the download holds it, unpacked for a test to serve on 127.0.0.1.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The types a host sends the folder's files with.
export const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.ico': 'image/vnd.microsoft.icon',
};

// Unpacks the download `zip` into a new temporary folder whose name holds `name`. Returns that
// folder, for the test to remove afterwards, and the program's folder in it.
export function unpackedSite(zip, name) {
    assert.ok(zip && fs.existsSync(zip), `the browser's download is missing: ${zip}`);
    const work = fs.mkdtempSync(path.join(os.tmpdir(), `sentences-${name}-`));
    execFileSync('python3', ['-m', 'zipfile', '-e', zip, path.join(work, 'unpacked')]);
    const [folder] = fs.readdirSync(path.join(work, 'unpacked'));
    return { work, site: path.join(work, 'unpacked', folder) };
}
