// SPDX-License-Identifier: GPL-3.0-or-later
// webbench.mjs SITE [RUNS]: the browser's programs in SITE (the folder of the web download, with
// minimalwindow.html beside them) against a minimal Qt program built the same way: the size of
// each program as a host sends it (brotli and gzip), and the time from navigation to the first
// frame the program draws, in Debian's headless Chromium, each run in a fresh profile so that
// nothing comes from a cache. Prints a table and "name key=value" lines; measures only.

import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

// puppeteer-core as pinned for the browser's tests.
const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const site = process.argv[2];
const runs = Number(process.argv[3] || 10);
const programs = ['sentplay', 'sentedit', 'minimalwindow'];

function compressed(file) {
    const bytes = fs.readFileSync(file);
    const brotli = zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                  [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    return { raw: bytes.length, brotli, gzip };
}

const mb = bytes => (bytes / 1e6).toFixed(2);

console.log('Size as sent (program .wasm and .js), MB:');
console.log('program        raw   brotli  gzip');
const sizes = {};
for (const program of programs) {
    const parts = ['wasm', 'js'].map(ext => compressed(path.join(site, `${program}.${ext}`)));
    const sum = key => parts.reduce((total, part) => total + part[key], 0);
    sizes[program] = { raw: sum('raw'), brotli: sum('brotli'), gzip: sum('gzip') };
    console.log(`${program.padEnd(13)} ${mb(sum('raw')).padStart(5)} ${mb(sum('brotli')).padStart(7)}`
                + ` ${mb(sum('gzip')).padStart(6)}`);
}

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1);
    fs.readFile(path.join(site, path.basename(name)), (error, body) => {
        response.writeHead(error ? 404 : 200,
                           { 'Content-Type': types[path.extname(name)] || 'text/plain' });
        response.end(error ? '' : body);
    });
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
    executablePath: process.env.SENT_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});

// The time of the first draw call into a canvas of the program's, from the start of navigation:
// Qt paints nothing before the program's window is there. Qt 6.8 draws a window into a 2D
// canvas of its own, as an image; an earlier Qt drew through WebGL.
function watchFirstDraw() {
    const getContext = HTMLCanvasElement.prototype.getContext;
    const draws = { webgl: ['drawArrays', 'drawElements'], '2d': ['putImageData', 'drawImage'] };
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        const context = getContext.call(this, type, ...rest);
        const kind = /webgl/.test(type) ? 'webgl' : type;
        if (context && draws[kind] && !context.sentWatched) {
            context.sentWatched = true;
            for (const name of draws[kind]) {
                const draw = context[name];
                context[name] = function (...args) {
                    if (window.sentFirstDraw === undefined)
                        window.sentFirstDraw = performance.now();
                    return draw.apply(this, args);
                };
            }
        }
        return context;
    };
}

async function firstFrame(program) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluateOnNewDocument(watchFirstDraw);
    await page.goto(`${origin}/${program}.html`);
    const handle = await page.waitForFunction(() => window.sentFirstDraw, { timeout: 120000 });
    const ms = await handle.jsonValue();
    await context.close();
    return ms;
}

const times = Object.fromEntries(programs.map(program => [program, []]));
// Alternating, so that a slow moment of the machine falls on all of them alike.
await firstFrame('minimalwindow');
for (let run = 0; run < runs; ++run)
    for (const program of programs)
        times[program].push(await firstFrame(program));
await browser.close();
server.close();

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
console.log(`\nNavigation to first frame, ms (${runs} runs each, fresh profile):`);
console.log('program        median    min    max');
for (const program of programs) {
    const t = times[program];
    console.log(`${program.padEnd(13)} ${median(t).toFixed(0).padStart(7)} `
                + `${Math.min(...t).toFixed(0).padStart(6)} ${Math.max(...t).toFixed(0).padStart(6)}`);
}
const minimal = median(times.minimalwindow);
for (const program of ['sentplay', 'sentedit']) {
    console.log(`web_${program} brotli_mb=${mb(sizes[program].brotli)} gzip_mb=${mb(sizes[program].gzip)}`
                + ` first_frame_ms=${median(times[program]).toFixed(0)}`
                + ` vs_minimal=${(median(times[program]) / minimal).toFixed(2)}`);
}
console.log(`web_minimalwindow brotli_mb=${mb(sizes.minimalwindow.brotli)}`
            + ` gzip_mb=${mb(sizes.minimalwindow.gzip)} first_frame_ms=${minimal.toFixed(0)}`);
