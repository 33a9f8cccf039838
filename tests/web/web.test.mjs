// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's folder, as the download holds it, served on 127.0.0.1 and played in Debian's
// headless Chromium. The canvas has no document tree of its own, so the board is read from
// screenshots by the cards' colours: beginnings blue, endings purple at rest, a joined sentence
// green; the score lines are pure green, red and magenta. On the devices of a classroom (a
// tablet, a phone either way up) the fingers are real touches through the DevTools protocol.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

import { types, unpackedSite } from './site.mjs';

const zip = process.env.SENT_WEB_ZIP;
const desktopSave = process.env.SENT_DESKTOP_SAVE;
const screenshots = process.env.SENT_SCREENSHOTS;
const chromium = process.env.SENT_CHROMIUM || '/usr/bin/chromium';

const Colour = {
    beginning: [0, 0, 255],
    ending: [128, 0, 128],
    joined: [0, 192, 0],
    yesLine: [0, 255, 0],
    noLine: [255, 0, 0],
    markLine: [255, 0, 255],
    box: [0, 64, 0],
    button: [128, 128, 128],
    // The title bar of a message box over the editor, as Qt 6.8's page draws it.
    questionTitle: [211, 211, 211],
    board: [224, 224, 224],
    white: [255, 255, 255],
};

// Devices as Chromium emulates them: the page in CSS pixels, the screen's pixels to one CSS
// pixel (screenshots are in the screen's), and a touch screen (puppeteer turns on the protocol's
// touch emulation for it).
const Device = {
    tablet: { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
              isLandscape: true },
    phone: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
             isLandscape: true },
    uprightPhone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

// Where the programs' card face comes from: the stand-in for Bookman that they carry is cut
// from this font.
const cardFont = '/usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf';

let work;
let site;
let server;
let origin;
let browser;
// Files served in place of the folder's Тест.txt under /custom/, by test.
let customTest = null;
// Whether the network is gone: then every request fails as on a tablet whose Wi-Fi dropped.
let offline = false;

// /site/ is the folder as a teacher puts it on a host; /bare/ the same without Тест.txt;
// /custom/ the same with customTest as Тест.txt; /cut-off/ the same where the connection drops
// when Тест.txt is asked for, as when the network goes; /offline/ the folder as /site/, for a
// service worker of its own that no other test has filled.
function serve(request, response) {
    if (offline)
        return request.socket.destroy();
    const url = new URL(request.url, 'http://127.0.0.1');
    const [, place, ...rest] = decodeURIComponent(url.pathname).split('/');
    const name = rest.join('/');
    const answer = (status, body, type) => {
        response.writeHead(status, { 'Content-Type': type || 'text/plain' });
        response.end(body);
    };
    if (!['site', 'bare', 'custom', 'cut-off', 'offline'].includes(place) || name.includes('..'))
        return answer(404, 'not here');
    if (name === 'Тест.txt' && place === 'cut-off')
        return request.socket.destroy();
    if (name === 'Тест.txt' && place === 'bare')
        return answer(404, 'no test');
    if (name === 'Тест.txt' && place === 'custom')
        return answer(200, customTest, types['.txt']);
    fs.readFile(path.join(site, name), (error, body) => {
        if (error)
            return answer(404, 'not here');
        answer(200, body, types[path.extname(name)] || 'application/octet-stream');
    });
}

before(async () => {
    ({ work, site } = unpackedSite(zip, 'web'));
    server = http.createServer(serve);
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    // WebGL through SwiftShader, since a CI machine has no graphics card.
    browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
               '--lang=uk'],
    });
});

after(async () => {
    await browser?.close();
    server?.close();
    if (work)
        fs.rmSync(work, { recursive: true, force: true });
});

// A screen that takes both a mouse and touches, as a whiteboard or a tablet with a mouse does.
async function open(url, viewport = { width: 1280, height: 900, hasTouch: true }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.messages = [];
    page.on('console', message => page.messages.push(message.text()));
    page.on('pageerror', error => page.messages.push(`page error: ${error.message}`));
    await page.goto(origin + url);
    return page;
}

// Gives the program the keyboard: Qt's canvas, inside the screen's shadow tree, takes it.
async function focusProgram(page) {
    await page.focus('#screen >>> canvas');
}

async function screenshot(page, name) {
    const bytes = await page.screenshot();
    if (screenshots && name) {
        fs.mkdirSync(screenshots, { recursive: true });
        fs.writeFileSync(path.join(screenshots, `web-${name}.png`), bytes);
    }
    return PNG.sync.read(Buffer.from(bytes));
}

function count(image, [r, g, b]) {
    let n = 0;
    for (let i = 0; i < image.data.length; i += 4)
        if (image.data[i] === r && image.data[i + 1] === g && image.data[i + 2] === b)
            ++n;
    return n;
}

// The lines of text in one colour, top to bottom, as boxes of their pixels; a gap of a few
// pixels (the dot of an і) stays inside a line.
function lines(image, [r, g, b]) {
    const found = [];
    let current = null;
    for (let y = 0; y < image.height; ++y) {
        let minX = Infinity;
        let maxX = -1;
        for (let x = 0; x < image.width; ++x) {
            const i = (y * image.width + x) * 4;
            if (image.data[i] === r && image.data[i + 1] === g && image.data[i + 2] === b) {
                minX = Math.min(minX, x);
                maxX = x;
            }
        }
        if (maxX < 0)
            continue;
        if (current && y - current.maxY <= 4) {
            current.maxY = y;
            current.minX = Math.min(current.minX, minX);
            current.maxX = Math.max(current.maxX, maxX);
        } else {
            current = { minX, maxX, minY: y, maxY: y };
            found.push(current);
        }
    }
    return found.map(line => ({ ...line, width: line.maxX - line.minX + 1 }));
}

// The areas of touching pixels (side by side or one above the other) for which `is(r, g, b)`
// holds, as boxes with their number of pixels.
function areas(image, is) {
    const { width, height, data } = image;
    const seen = new Uint8Array(width * height);
    const found = [];
    for (let start = 0; start < width * height; ++start) {
        if (seen[start] || !is(data[start * 4], data[start * 4 + 1], data[start * 4 + 2]))
            continue;
        const area = { minX: Infinity, maxX: -1, minY: Infinity, maxY: -1, pixels: 0 };
        const stack = [start];
        seen[start] = 1;
        while (stack.length) {
            const at = stack.pop();
            const x = at % width;
            const y = (at - x) / width;
            area.minX = Math.min(area.minX, x);
            area.maxX = Math.max(area.maxX, x);
            area.minY = Math.min(area.minY, y);
            area.maxY = Math.max(area.maxY, y);
            ++area.pixels;
            for (const next of [x > 0 && at - 1, x < width - 1 && at + 1, y > 0 && at - width,
                                y < height - 1 && at + width]) {
                if (next === false || seen[next])
                    continue;
                if (is(data[next * 4], data[next * 4 + 1], data[next * 4 + 2])) {
                    seen[next] = 1;
                    stack.push(next);
                }
            }
        }
        found.push(area);
    }
    return found;
}

const exactly = ([r, g, b]) => (red, green, blue) => red === r && green === g && blue === b;

// Whether a box lies wholly on the page: not touching its edges, where a cut control ends.
function onPage(image, box) {
    return box.minX > 0 && box.minY > 0 && box.maxX < image.width - 1 && box.maxY < image.height - 1;
}

// The pixels of one colour within a box, to compare a line of text with itself at another time.
function inkWithin(image, colour, box) {
    const ink = [];
    for (let y = box.minY; y <= box.maxY; ++y)
        for (let x = box.minX; x <= box.maxX; ++x) {
            const i = (y * image.width + x) * 4;
            ink.push(exactly(colour)(image.data[i], image.data[i + 1], image.data[i + 2]) ? 1 : 0);
        }
    return ink.join('');
}

// Waits for the deal: twelve endings at rest and the beginnings beside them (a beginning of two
// lines may show as two).
async function dealt(page, name) {
    const deadline = Date.now() + 60000;
    for (;;) {
        const image = await screenshot(page);
        const beginnings = lines(image, Colour.beginning);
        const endings = lines(image, Colour.ending);
        if (beginnings.length >= 12 && endings.length === 12) {
            await screenshot(page, name);
            return { image, beginnings, endings };
        }
        if (Date.now() > deadline)
            assert.fail(`no deal of 24 cards: ${beginnings.length} beginnings, `
                        + `${endings.length} endings; the page said: ${page.messages.join(' | ')}`);
        await new Promise(resolve => setTimeout(resolve, 250));
    }
}

// A test whose sentence k reads Н k times, beginning and ending, so that the card of every
// sentence is known on the board by its width.
function widthTest() {
    const records = [];
    for (let k = 1; k <= 12; ++k) {
        const field = Buffer.concat([Buffer.from('"'), Buffer.alloc(k, 0xcd), Buffer.from('"\r\n')]);
        records.push(field, field);
    }
    return Buffer.concat(records);
}

// The first `n` records of a test file, as a link cut by a messenger holds them.
function firstRecords(bytes, n) {
    let end = 0;
    for (let i = 0; i < n; ++i)
        end = bytes.indexOf('\r\n', end) + 2;
    return bytes.subarray(0, end);
}

function linkTo(bytes) {
    return `/site/sentplay.html#t=${bytes.toString('base64url')}`;
}

// The drag that lays the beginning in row `row` (0 at the top) onto its own ending, in the
// width test: the k-th narrowest beginning belongs with the k-th narrowest ending. The top rows,
// since the score lines lie over the start of the lowest ones. The card is grabbed inside its
// first letter and moved by the distance between the two cards' corners.
function dragOfPair(beginnings, endings, row) {
    const from = [...beginnings].sort((a, b) => a.minY - b.minY)[row];
    const k = [...beginnings].sort((a, b) => a.width - b.width).indexOf(from);
    const to = [...endings].sort((a, b) => a.width - b.width)[k];
    const x = from.minX + 4;
    const y = Math.round((from.minY + from.maxY) / 2);
    return { x, y, toX: x + to.minX - from.minX, toY: y + to.minY - from.minY };
}

async function mouseDrag(page, { x, y, toX, toY }) {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(toX, toY, { steps: 10 });
    await page.mouse.up();
}

async function touchDrag(page, { x, y, toX, toY }) {
    await page.touchscreen.touchStart(x, y);
    for (let step = 1; step <= 10; ++step)
        await page.touchscreen.touchMove(x + ((toX - x) * step) / 10, y + ((toY - y) * step) / 10);
    await page.touchscreen.touchEnd();
}

// Waits until the board shows `joins` joined sentences, and returns what it shows then; its
// screenshot is kept when `keep` says so, and always when the sentences do not come.
async function joinedBoard(page, joins, name, keep = true) {
    const deadline = Date.now() + 10000;
    for (;;) {
        const image = await screenshot(page);
        if (lines(image, Colour.joined).length === joins) {
            if (keep)
                await screenshot(page, name);
            return image;
        }
        if (Date.now() > deadline) {
            await screenshot(page, `${name}-failed`);
            assert.fail(`${lines(image, Colour.joined).length} joined sentences, not ${joins}`);
        }
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

// A finger's drag through the DevTools protocol, as a touch screen reports it: down at `from`,
// ten moves, up at `to`, in CSS pixels.
async function fingerDrag(page, [x, y], [toX, toY]) {
    page.finger ??= await page.createCDPSession();
    const at = (px, py) => [{ x: px, y: py, id: 1, radiusX: 10, radiusY: 10, force: 1 }];
    await page.finger.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(x, y) });
    for (let step = 1; step <= 10; ++step)
        await page.finger.send('Input.dispatchTouchEvent',
                               { type: 'touchMove',
                                 touchPoints: at(x + ((toX - x) * step) / 10, y + ((toY - y) * step) / 10) });
    await page.finger.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The entries of the sample test as the site's Тест.txt holds them, one line each.
function sampleEntries() {
    const text = new TextDecoder('windows-1251').decode(fs.readFileSync(path.join(site, 'Тест.txt')));
    const entries = [...text.matchAll(/"([^"]*)"\r\n/g)].map(match => match[1]);
    assert.equal(entries.length, 24);
    return entries;
}

// The ink of each text in the cards' face at 100 px, measured by the page itself: its width and
// how far it rises above the baseline.
async function inkOf(page, texts) {
    return page.evaluate(async (font, texts) => {
        const face = new FontFace('card', Uint8Array.from(atob(font), c => c.charCodeAt(0)).buffer);
        await face.load();
        document.fonts.add(face);
        const context = new OffscreenCanvas(1, 1).getContext('2d');
        context.font = '100px card';
        return texts.map(text => {
            const ink = context.measureText(text);
            return { width: ink.actualBoundingBoxLeft + ink.actualBoundingBoxRight,
                     ascent: ink.actualBoundingBoxAscent };
        });
    }, fs.readFileSync(cardFont).toString('base64'), texts);
}

// The deal's four row orders of each column: the row, 1 to 12 from the top, of pair k's card
// (index k-1) under order z (index z-1).
const LeftRows = [
    [1, 4, 9, 6], [3, 7, 10, 7], [5, 11, 8, 4], [6, 12, 7, 10], [2, 9, 2, 9], [8, 8, 5, 8],
    [9, 2, 1, 2], [11, 5, 11, 11], [12, 6, 12, 12], [7, 3, 6, 3], [4, 1, 4, 5], [10, 10, 3, 1],
];
const RightRows = [
    [3, 1, 10, 10], [4, 5, 4, 1], [6, 3, 7, 3], [12, 12, 12, 6], [11, 11, 11, 5], [1, 2, 9, 2],
    [5, 8, 8, 8], [2, 9, 2, 9], [7, 10, 6, 12], [8, 4, 5, 11], [10, 7, 3, 7], [9, 6, 1, 4],
];

// The cards of one column as dealt, top to bottom, each with its pair (0 to 11), its row and
// its baseline: the one of the deal's four orders whose captions, at one size, have the widths
// on the screen. `inks` holds the ink of each pair's caption in this column.
function readColumn(found, inks, rows) {
    assert.equal(found.length, 12, 'a card of the column is missing or split');
    const byRow = [...found].sort((a, b) => a.minY - b.minY);
    let best = null;
    for (let z = 0; z < 4; ++z) {
        const pairIn = [];
        rows.forEach((orders, k) => { pairIn[orders[z] - 1] = k; });
        const meant = pairIn.map(k => inks[k].width);
        const scale = byRow.reduce((sum, card, r) => sum + card.width * meant[r], 0)
                      / meant.reduce((sum, width) => sum + width * width, 0);
        const miss = Math.max(...byRow.map((card, r) => Math.abs(card.width - scale * meant[r]) / card.width));
        if (!best || miss < best.miss)
            best = { pairIn, scale, miss };
    }
    assert.ok(best.miss < 0.04, `no order of the deal has these widths (${best.miss})`);
    return byRow.map((card, r) => {
        const pair = best.pairIn[r];
        return { ...card, pair, row: r + 1, scale: best.scale,
                 baseline: card.minY + best.scale * inks[pair].ascent };
    });
}

// The pupil's plan for the sample as dealt on the screen: for each pair its beginning and its
// ending, and the row pitch, all in the screen's pixels. The rows lie a pitch apart in both
// columns, so the baselines are fitted to one ladder: a card read wrongly would stand off it.
async function planOf(page, board, entries) {
    const ink = await inkOf(page, entries.map((entry, i) => (i % 2 ? entry : entry + ' - ')));
    const beginnings = readColumn(board.beginnings, ink.filter((_, i) => i % 2 === 0), LeftRows);
    const endings = readColumn(board.endings, ink.filter((_, i) => i % 2 === 1), RightRows);
    const cards = [...beginnings, ...endings];
    const n = cards.length;
    const meanRow = cards.reduce((sum, card) => sum + card.row, 0) / n;
    const meanBase = cards.reduce((sum, card) => sum + card.baseline, 0) / n;
    const pitch = cards.reduce((sum, card) => sum + (card.row - meanRow) * (card.baseline - meanBase), 0)
                  / cards.reduce((sum, card) => sum + (card.row - meanRow) ** 2, 0);
    const off = Math.max(...cards.map(card => Math.abs(meanBase + pitch * (card.row - meanRow) - card.baseline)));
    assert.ok(off < 2 * board.ratio, `the cards stand off their rows by ${off} pixels`);
    const pairs = beginnings.map(beginning => ({
        beginning, ending: endings.find(ending => ending.pair === beginning.pair),
    }));
    return { pairs, pitch, scale: beginnings[0].scale };
}

// Plays the sample on a touch device, each beginning dropped `missBy` CSS pixels ([across,
// down]) off its ending's corner and grabbed inside its first letter, and returns the board
// after each join.
async function playByFinger(device, missBy, name) {
    const page = await open('/site/sentplay.html', device);
    const ratio = device.deviceScaleFactor;
    const board = { ...await dealt(page, `${name}-dealt`), ratio };
    const entries = sampleEntries();
    const plan = await planOf(page, board, entries);
    const boards = [];
    for (const [i, { beginning, ending }] of plan.pairs.entries()) {
        const from = [beginning.minX + 4 * ratio, (beginning.minY + beginning.maxY) / 2];
        const to = [from[0] + ending.minX - beginning.minX + missBy[0] * ratio,
                    from[1] + plan.pitch * (ending.row - beginning.row) + missBy[1] * ratio];
        await fingerDrag(page, from.map(v => v / ratio), to.map(v => v / ratio));
        boards.push(await joinedBoard(page, i + 1, `${name}-${i + 1}`, i === plan.pairs.length - 1));
    }
    return { page, plan, entries, boards };
}

test('the sample test beside the page deals', async () => {
    const page = await open('/site/sentplay.html');
    const { beginnings, endings } = await dealt(page, 'sample-dealt');
    // Two columns, side by side.
    assert.ok(Math.max(...beginnings.map(c => c.maxX)) < Math.min(...endings.map(c => c.minX)));
    await page.close();
});

test('a drag by the mouse and one by touch each join a pair and raise the score', async () => {
    const page = await open(linkTo(widthTest()));
    const board = await dealt(page, 'width-dealt');
    assert.equal(board.beginnings.length, 12);
    const yes = count(board.image, Colour.yesLine);
    const mark = count(board.image, Colour.markLine);

    await mouseDrag(page, dragOfPair(board.beginnings, board.endings, 0));
    const once = await joinedBoard(page, 1, 'joined-by-mouse');
    assert.equal(lines(once, Colour.beginning).length, 11);
    assert.equal(lines(once, Colour.ending).length, 11);
    // "Так " and "Оцінка " each gain a number.
    assert.ok(count(once, Colour.yesLine) > yes, 'the joins line did not change');
    assert.ok(count(once, Colour.markLine) > mark, 'the mark line did not change');

    await touchDrag(page, dragOfPair(lines(once, Colour.beginning), lines(once, Colour.ending), 0));
    const twice = await joinedBoard(page, 2, 'joined-by-touch');
    assert.equal(lines(twice, Colour.beginning).length, 10);
    assert.equal(lines(twice, Colour.ending).length, 10);
    assert.notEqual(count(twice, Colour.yesLine), count(once, Colour.yesLine));
    await page.close();
});

// The line above the board that asks to turn the device: its words, whether it shows, and where
// it and the program's screen lie on the page, in CSS pixels.
async function turnLine(page) {
    return page.evaluate(() => {
        const line = document.querySelector('#turn');
        const place = element => {
            const { top, bottom, left, right } = element.getBoundingClientRect();
            return { top, bottom, left, right };
        };
        return { text: line?.textContent, shown: !!line && getComputedStyle(line).display !== 'none',
                 line: line && place(line), canvas: place(document.querySelector('#screen')),
                 height: innerHeight };
    });
}

// How far off its ending's corner each drop lands, in CSS pixels, as a finger misses by 15: on a
// tablet straight down, where the exact rule of the mouse takes less than 7. A phone's rows lie
// only 18 apart, so a drop more than 9 below lies nearer the next row's card, which is the card
// the finger then meant; there the 15 go mostly across, 13.4 across and 6.8 down, where the
// exact rule takes less than 4 down.
const fingerGames = [['tablet', Device.tablet, [0, 15]], ['phone held sideways', Device.phone, [13.4, 6.8]]];

for (const [name, device, missBy] of fingerGames) {
    test(`on a ${name} a finger plays the sample to Оцінка 11, each drop ${Math.hypot(...missBy).toFixed(0)} px off its ending`, async () => {
        const { page, plan, entries, boards } = await playByFinger(device, missBy,
                                                                   `finger-${device.width}x${device.height}`);
        const [first, last] = [boards[0], boards.at(-1)];
        assert.equal(lines(last, Colour.beginning).length, 0);
        assert.equal(lines(last, Colour.ending).length, 0);
        // "Ні " stays alone and the mark stays what one join without a miss makes it, 11, while
        // "Так " gains a digit.
        for (const colour of [Colour.noLine, Colour.markLine]) {
            const [line] = lines(first, colour);
            assert.deepEqual(lines(last, colour), [line]);
            assert.equal(inkWithin(last, colour, line), inkWithin(first, colour, line));
        }
        assert.ok(lines(last, Colour.yesLine)[0].width > lines(first, Colour.yesLine)[0].width);
        // Each sentence lies in its ending's row, whole: as wide as its caption and ending
        // inside the page.
        const ink = await inkOf(page, plan.pairs.map(({ beginning }) =>
            `${entries[2 * beginning.pair]} - ${entries[2 * beginning.pair + 1]}`));
        const sentences = lines(last, Colour.joined).sort((a, b) => a.minY - b.minY);
        for (const [i, { ending }] of plan.pairs.entries()) {
            const sentence = sentences[ending.row - 1];
            const meant = plan.scale * ink[i].width;
            assert.ok(sentence.maxX < last.width - 1 && sentence.width > 0.97 * meant,
                      `sentence ${ending.pair + 1} is cut: ${sentence.minX} to ${sentence.maxX} of `
                      + `${last.width}, ${Math.round(meant)} meant`);
        }
        // The line above the board is for a page taller than wide.
        assert.equal((await turnLine(page)).shown, false);
        await page.close();
    });
}

test('on an upright phone the whole board shows, below a line asking to turn the phone', async () => {
    const device = Device.uprightPhone;
    const page = await open('/site/sentplay.html', device);
    const { image, beginnings, endings } = await dealt(page, 'upright-phone-dealt');
    const turn = await turnLine(page);
    assert.equal(turn.text, 'Поверніть пристрій горизонтально — картки стануть більшими');
    assert.ok(turn.shown, 'the line does not show');
    assert.ok(turn.line.top >= 0 && turn.line.bottom <= turn.canvas.top + 0.5
              && turn.canvas.bottom <= turn.height + 0.5, JSON.stringify(turn));
    const below = box => box.minY > turn.canvas.top * device.deviceScaleFactor;
    // Every card, whole.
    assert.equal(beginnings.length, 12);
    for (const card of [...beginnings, ...endings])
        assert.ok(onPage(image, card) && below(card), `a card is cut: ${JSON.stringify(card)}`);
    // The three score lines on the chalkboard, each still "+".
    for (const colour of [Colour.yesLine, Colour.noLine, Colour.markLine]) {
        const found = lines(image, colour);
        assert.equal(found.length, 1, `score line ${colour}`);
        assert.ok(onPage(image, found[0]) && below(found[0]), `score line ${colour} is cut`);
    }
    // The tick's five white boxes, and the red tick above them.
    const boxes = areas(image, exactly(Colour.white)).filter(area => area.pixels > 20);
    assert.equal(boxes.length, 5, `${boxes.length} of the tick's boxes show`);
    for (const box of boxes)
        assert.ok(onPage(image, box), `a box of the tick is cut: ${JSON.stringify(box)}`);
    const [tick] = areas(image, (r, g, b) => r > 150 && g < 90 && b < 90).sort((a, b) => b.pixels - a.pixels);
    assert.ok(tick && onPage(image, tick) && below(tick)
              && tick.maxY < Math.min(...boxes.map(box => box.minY)), `the tick: ${JSON.stringify(tick)}`);
    await page.close();
});

test('on an upright phone every box of the editor and its button show whole', async () => {
    const page = await open('/site/sentedit.html', Device.uprightPhone);
    const isButton = (r, g, b) => [r, g, b].every(channel => Math.abs(channel - 128) <= 8);
    const deadline = Date.now() + 60000;
    let image;
    let boxes;
    for (;;) {
        image = await screenshot(page);
        boxes = areas(image, exactly(Colour.box)).filter(area => area.pixels > 100);
        if (boxes.length >= 24 || Date.now() > deadline)
            break;
        await new Promise(resolve => setTimeout(resolve, 250));
    }
    await screenshot(page, 'upright-phone-editor');
    assert.equal(boxes.length, 24, `${boxes.length} boxes: ${page.messages.join(' | ')}`);
    for (const box of boxes)
        assert.ok(onPage(image, box), `a box is cut: ${JSON.stringify(box)}`);
    const [button] = areas(image, isButton).sort((a, b) => b.pixels - a.pixels);
    assert.ok(button && onPage(image, button), `the button: ${JSON.stringify(button)}`);
    // The line speaks of the game's cards; the editor has none.
    assert.equal((await turnLine(page)).shown, false);
    await page.close();
});

// The text of the one QR code in a screenshot, read by zbar; the picture is kept.
function qrCodeIn(png, name) {
    const file = path.join(screenshots || work, `web-${name}.png`);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, png);
    return execFileSync('zbarimg', ['--raw', '--quiet', file], { encoding: 'utf8' }).replace(/\n$/, '');
}

// What the teacher types: a line break in the first box, quotes, a comma and a leading blank,
// the Ukrainian apostrophe, letters the code page lacks, and sentence k as Н k times beyond.
const typed = [
    'Восени листя\nна деревах',
    ' стає "жовтим", і червоним.',
    'Ґава сіла на гілку',
    'і голосно закаркала — м’ята пʼє',
    'Straße ä € № …',
    'ї є ґ',
];
for (let k = 4; k <= 12; ++k)
    typed.push('Н'.repeat(k), 'Н'.repeat(k));

// The Тест.txt the editor's page hands over once a save has shown the pupils' link: its bytes,
// from the download folder.
async function downloadedTest(page, downloads) {
    const file = path.join(downloads, 'Тест.txt');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('#link')).display
                                     !== 'none', { timeout: 20000 });
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
        await new Promise(resolve => setTimeout(resolve, 100));
    assert.ok(fs.existsSync(file), `no download: ${fs.readdirSync(downloads)}`);
    return fs.readFileSync(file);
}

async function typeText(page, session, text) {
    for (const character of text) {
        if (character === '\n') {
            await page.keyboard.press('Enter');
            continue;
        }
        await session.send('Input.dispatchKeyEvent',
                           { type: 'keyDown', key: character, text: character,
                             unmodifiedText: character });
        await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
    }
}

test('the editor downloads the desktop editor\'s bytes and its link deals that test', async () => {
    const downloads = path.join(work, 'downloads');
    fs.mkdirSync(downloads);
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });

    const page = await open('/site/sentedit.html');
    // The window is up once its dark green boxes show; the keyboard then goes to it.
    const deadline = Date.now() + 60000;
    while (count(await screenshot(page), Colour.box) < 10000) {
        assert.ok(Date.now() < deadline, `no editor: ${page.messages.join(' | ')}`);
        await new Promise(resolve => setTimeout(resolve, 250));
    }
    await focusProgram(page);
    const keys = await page.createCDPSession();
    // From the button, which has the focus, Tab goes through the boxes in order, then to the
    // sponge and back to the button; Space saves.
    for (const text of typed) {
        await page.keyboard.press('Tab');
        await typeText(page, keys, text);
    }
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await screenshot(page, 'editor-typed');
    await page.keyboard.press('Space');

    const downloaded = await downloadedTest(page, downloads);
    await screenshot(page, 'editor-saved');

    const desktop = path.join(work, 'desktop');
    fs.mkdirSync(desktop);
    execFileSync(desktopSave, [desktop, ...typed]);
    assert.deepEqual(downloaded, fs.readFileSync(path.join(desktop, 'Тест.txt')));

    const link = await page.$eval('#pupils-link', field => field.value);
    assert.ok(link.startsWith(`${origin}/site/sentplay.html#t=`), link);
    assert.equal(Buffer.from(new URL(link).hash.slice(3), 'base64url').compare(downloaded), 0);
    await page.click('#copy');
    await page.waitForFunction(() => document.querySelector('#copied').textContent !== '');
    // The QR code beside the link, and over the whole page, is the link.
    assert.equal(qrCodeIn(await (await page.$('#qr')).screenshot(), 'editor-qr'), link);
    await page.click('#qr-show');
    assert.equal(qrCodeIn(await page.screenshot(), 'editor-qr-full'), link);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('#qr-full')).display === 'none');
    await page.close();

    // The pupil's link deals the teacher's test: the same cards as that file beside the page,
    // and not the sample's.
    const linked = await open(new URL(link).pathname + new URL(link).hash);
    const fromLink = await dealt(linked, 'linked-dealt');
    await linked.close();
    customTest = downloaded;
    const beside = await open('/custom/sentplay.html');
    const fromFile = await dealt(beside, 'custom-dealt');
    await beside.close();
    const sample = await open('/site/sentplay.html');
    const fromSample = await dealt(sample);
    await sample.close();
    // The endings: the lines of one card each, and nothing on the board lies over them.
    const widths = board => board.endings.map(c => c.width).sort((a, b) => a - b);
    assert.deepEqual(widths(fromLink), widths(fromFile));
    assert.notDeepEqual(widths(fromLink), widths(fromSample));
});

// Waits until the screen's count of a colour passes `until`, and returns the last count.
async function countUntil(page, colour, until, what) {
    const deadline = Date.now() + 20000;
    for (;;) {
        const n = count(await screenshot(page), colour);
        if (until(n))
            return n;
        if (Date.now() > deadline) {
            await screenshot(page, `${what}-failed`);
            assert.fail(`${what}: ${n} pixels of the colour`);
        }
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

test('the editor asks before an empty test, which would make an empty link', async () => {
    const downloads = path.join(work, 'downloads-empty');
    fs.mkdirSync(downloads);
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const page = await open('/site/sentedit.html');
    await countUntil(page, Colour.box, n => n >= 10000, 'no editor');
    await focusProgram(page);
    const linkShown = () => page.$eval('#link', link => getComputedStyle(link).display !== 'none');
    const asked = () => countUntil(page, Colour.questionTitle, n => n > 2000, 'no question');
    const answered = () => countUntil(page, Colour.questionTitle, n => n === 0, 'the question stayed');

    // Space on the button, which has the focus at start: the question comes, and nothing is
    // saved while it asks nor once Escape has answered Ні.
    await page.keyboard.press('Space');
    await asked();
    await screenshot(page, 'editor-empty-question');
    assert.equal(await linkShown(), false);
    await page.keyboard.press('Escape');
    await answered();
    assert.equal(await linkShown(), false);
    assert.deepEqual(fs.readdirSync(downloads), []);

    // The keyboard is back on the button: Space asks again.
    await page.keyboard.press('Space');
    await asked();
    await page.keyboard.press('Escape');
    await answered();
    // Then a tap on the button asks once more, and Так (Tab from the default Ні) saves the
    // empty test.
    const face = lines(await screenshot(page), Colour.button).sort((a, b) => b.width - a.width)[0];
    await page.mouse.click((face.minX + face.maxX) / 2, (face.minY + face.maxY) / 2);
    await asked();
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    assert.deepEqual(await downloadedTest(page, downloads), Buffer.from('""\r\n'.repeat(24)));
    await page.close();
});

// The pupils' link as messengers and hands pass it on: with the full stop, bracket or quote of
// the sentence it ends, a tracking tail, the parameter's name in capitals, or in the query. Each
// deals the test in it, and not the sample beside the page.
test('the pupils\' link deals its test after what messengers do to it', async () => {
    const widths = board => board.endings.map(c => c.width).sort((a, b) => a - b);
    const boardOf = async url => {
        const page = await open(url);
        const board = await dealt(page);
        await page.close();
        return widths(board);
    };
    const linked = await boardOf(linkTo(widthTest()));
    assert.notDeepEqual(await boardOf('/site/sentplay.html'), linked);
    const test = widthTest().toString('base64url');
    for (const url of [`#t=${test}.`, `#t=${test})`, `#t=${test}"`, `#t=${test}%C2%BB!`,
                       `#t=${test}&utm_source=x&utm_medium=chat`, `#T=${test}`, `?t=${test}`,
                       `?utm_source=x&T=${test}&fbclid=1`])
        assert.deepEqual(await boardOf(`/site/sentplay.html${url}`), linked, url);
});

// Standard error reaches the console a line at a time: the reason, then where the test was. A
// pupil holding a link that lost its test is told what a pupil can do.
const askAgain = 'Попросіть учителя надіслати посилання ще раз або зіскануйте QR-код тесту з дошки.';
const missing = [
    ['without a test the player says so', '/bare/sentplay.html',
     'Тест не відкрито: посилання не містить тесту, а поруч зі сторінкою гри немає файлу тесту. '
     + 'Попросіть учителя посилання на тест або покладіть записаний у редакторі файл «Тест.txt» '
     + 'у папку гри на сайті.',
     origin => `${origin}/bare/Тест.txt`],
    ['a broken link says so, and not the sample beside the page', '/site/sentplay.html#t=Ig*Ig',
     `Тест не відкрито: посилання на тест пошкоджене. ${askAgain}`,
     () => 'посилання на тест'],
    ['a link without its test says so, and not the sample beside the page', '/site/sentplay.html#t',
     `Тест не відкрито: у посиланні немає тесту — мабуть, його обрізали, коли пересилали. ${askAgain}`,
     () => 'посилання на тест'],
    ['a link with an empty test says so', '/site/sentplay.html#t=',
     `Тест не відкрито: у посиланні немає тесту — мабуть, його обрізали, коли пересилали. ${askAgain}`,
     () => 'посилання на тест'],
    ['a link cut short says so', linkTo(firstRecords(widthTest(), 7)),
     'Тест неповний: у посиланні лише 7 з 24 частин речень (початків і закінчень) — мабуть, '
     + `посилання обрізали, коли пересилали. ${askAgain}`,
     () => 'посилання на тест'],
    ['a test beside the page that cannot be fetched is told as no network', '/cut-off/sentplay.html',
     'Тест не відкрито: немає зв’язку з мережею, тож файл тесту з сайту не завантажено. '
     + 'Під’єднайте пристрій до мережі й оновіть сторінку або відкрийте гру за посиланням на тест '
     + 'від учителя.',
     origin => `${origin}/cut-off/Тест.txt`],
    ['a short test beside the page says so to the page\'s users', '/custom/sentplay.html',
     'Тест неповний: у файлі «Тест.txt» на сайті лише 2 з 24 частин речень (початків і '
     + 'закінчень). Попросіть учителя посилання на тест або записати тест наново в редакторі '
     + 'sentedit.html, заповнивши всі поля, і покласти новий файл «Тест.txt» у папку гри на сайті.',
     origin => `${origin}/custom/Тест.txt`, Buffer.from('"a"\r\n"b"\r\n')],
    ['an oversized test beside the page says so to the page\'s users', '/custom/sentplay.html',
     'Тест не відкрито: файл «Тест.txt» на сайті завеликий — це не тест, записаний редактором. '
     + 'Попросіть учителя посилання на тест або записати тест наново в редакторі sentedit.html і '
     + 'покласти новий файл «Тест.txt» у папку гри на сайті.',
     origin => `${origin}/custom/Тест.txt`, Buffer.alloc(5 * 1024 * 1024, ' ')],
];
for (const [name, url, reason, where, besidePage] of missing) {
    test(name, async () => {
        if (besidePage)
            customTest = besidePage;
        const page = await open(url);
        const expected = [reason, where(origin)];
        const told = () => page.messages.some((line, i) => line === expected[0]
                                              && page.messages[i + 1] === expected[1]);
        const deadline = Date.now() + 60000;
        while (!told() && Date.now() < deadline)
            await new Promise(resolve => setTimeout(resolve, 100));
        assert.ok(told(), page.messages.join(' | '));
        // The message box over the page, and no board behind it: the board's grey would fill
        // most of the page at once.
        await new Promise(resolve => setTimeout(resolve, 500));
        const shot = ['missing-test', 'broken-link'][missing.findIndex(row => row[0] === name)];
        const image = await screenshot(page, shot ?? `message-${missing.findIndex(row => row[0] === name)}`);
        assert.ok(count(image, Colour.board) < image.width * image.height / 100);
        await page.close();
    });
}

// Once the page has been visited and its service worker has kept the page and its program.
async function keptForOffline(page) {
    const kept = await page.waitForFunction(() => document.documentElement.dataset.offline === 'ready',
                                            { timeout: 30000 }).then(() => true, () => false);
    assert.ok(kept, 'no service worker keeps the page');
}

// Whether the page's service worker keeps a file of the folder.
async function kept(page, file) {
    return page.evaluate(async file => {
        for (const name of await caches.keys())
            if (await (await caches.open(name)).match(file))
                return true;
        return false;
    }, file);
}

test('each page can go on a home screen, and asks for nothing the folder lacks', async () => {
    for (const [program, name] of [['sentplay', 'Речення — гра'], ['sentedit', 'Речення — редактор тесту']]) {
        const page = await browser.newPage();
        const failed = [];
        page.on('response', response => response.status() >= 400 && failed.push(response.url()));
        page.on('requestfailed', request => failed.push(request.url()));
        await page.goto(`${origin}/site/${program}.html`);
        await keptForOffline(page);
        const session = await page.createCDPSession();
        const manifest = await session.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, [], program);
        assert.equal(JSON.parse(manifest.data).name, name);
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], program);
        assert.deepEqual(failed, [], program);
        await page.close();
    }
});

test('after one visit each page works offline: a reload deals, a link in a new tab too', async () => {
    // A pupil's visit keeps the game, and not the editor's 13 MB.
    const page = await open('/offline/sentplay.html');
    await dealt(page);
    await keptForOffline(page);
    assert.ok(await kept(page, 'sentplay.wasm'));
    assert.equal(await kept(page, 'sentedit.wasm'), false, 'the pupil downloaded the editor');
    const visit = await open('/offline/sentedit.html');
    await keptForOffline(visit);
    await visit.close();
    offline = true;
    try {
        await page.setOfflineMode(true);
        await page.reload();
        const sample = await dealt(page, 'offline-reload');
        await page.close();
        const linked = await open(linkTo(widthTest()).replace('/site/', '/offline/'));
        const test = await dealt(linked, 'offline-link');
        await linked.close();
        const widths = board => board.endings.map(c => c.width).sort((a, b) => a - b);
        assert.notDeepEqual(widths(test), widths(sample));
        // The editor too.
        const editor = await open('/offline/sentedit.html');
        const deadline = Date.now() + 60000;
        while (count(await screenshot(editor), Colour.box) < 10000) {
            assert.ok(Date.now() < deadline, `no editor offline: ${editor.messages.join(' | ')}`);
            await new Promise(resolve => setTimeout(resolve, 250));
        }
        await editor.close();
    } finally {
        offline = false;
    }
});

// The teacher's README from the start page, as a server serves a .txt: without a charset.
test('the start page links the README, which reads as Ukrainian', async () => {
    const page = await open('/site/index.html');
    await Promise.all([page.waitForNavigation(), page.click('a[href="README.txt"]')]);
    const text = await page.evaluate(() => document.body.innerText);
    assert.ok(text.startsWith('Речення '), text.slice(0, 80));
    assert.match(text, /\nЯк покласти на сайт\r?\n/);
    await page.close();
});

test('opened from the disk, the page says where to put the folder', async () => {
    const page = await browser.newPage();
    await page.goto(`file://${path.join(site, 'sentplay.html')}`);
    const said = await page.$eval('#status', status => status.textContent);
    assert.match(said, /^Браузер не запускає програму з файлу на диску\. Покладіть папку на вебсайт/);
    await page.close();
});

// The screen-reader layer: Qt's hidden button, the first thing of the program a screen reader
// meets, turns it on; its label is Ukrainian. Activated as a screen reader activates a button,
// by a click on its element.
async function screenReaderOn(page) {
    const button = await page.waitForSelector('#screen >>> button.hidden-visually-read-by-screen-reader',
                                              { timeout: 60000 });
    assert.equal(await button.evaluate(element => element.textContent), 'Увімкнути читач екрана');
    await button.evaluate(element => element.click());
}

// The page's accessibility tree as Chromium hands it to a screen reader: the nodes it shows,
// each with its role and name.
async function accessibleNodes(page) {
    const session = await page.createCDPSession();
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    return nodes.filter(node => !node.ignored)
        .map(node => ({ role: node.role?.value, name: node.name?.value ?? '' }));
}

// Waits until the tree holds what `enough(nodes)` asks for, and returns the nodes then.
async function accessibleUntil(page, enough, what) {
    const deadline = Date.now() + 20000;
    for (;;) {
        const nodes = await accessibleNodes(page);
        if (enough(nodes))
            return nodes;
        if (Date.now() > deadline)
            assert.fail(`${what}: ${JSON.stringify(nodes.filter(node => node.name))}`);
        await new Promise(resolve => setTimeout(resolve, 200));
    }
}

const cardButtons = nodes => nodes.filter(node => node.role === 'button');

// Clicks the element of the program's control named `name`, as a screen reader's command does.
async function pressNamed(page, name) {
    const pressed = await page.$$eval('#screen >>> button', (buttons, name) => {
        const button = buttons.find(element => element.textContent === name);
        button?.click();
        return !!button;
    }, name);
    assert.ok(pressed, `no control named ${name}`);
}

test('with the screen-reader layer on, the cards are 24 named buttons and one plays by its element', async () => {
    const page = await open(linkTo(widthTest()));
    await dealt(page, 'reader-dealt');
    await screenReaderOn(page);
    const before = await accessibleUntil(page, nodes => cardButtons(nodes).length >= 24, '24 cards');
    // Sentence k's beginning and ending read Н k times; a beginning ends in its dash.
    const meant = [];
    for (let k = 1; k <= 12; ++k)
        meant.push(`${'Н'.repeat(k)} - `.trim(), 'Н'.repeat(k));
    assert.deepEqual(cardButtons(before).map(node => node.name.trim()).sort(), meant.sort());
    // The score as the window's status region, named by it.
    assert.ok(before.some(node => node.role === 'status' && node.name === 'Рахунок: ще жодної спроби.'),
              JSON.stringify(before.filter(node => node.role === 'status')));

    // The beginning of sentence 3, then its ending: a join, told in the page's live region.
    await pressNamed(page, 'ННН - ');
    await pressNamed(page, 'ННН');
    await joinedBoard(page, 1, 'reader-joined');
    await page.waitForFunction(() => /речення складено\. Так 1, Ні 0, Оцінка \d+\. Залишилося 11 пар\./
                                   .test(document.querySelector('#announcements').textContent),
                               { timeout: 10000 })
        .catch(async () => assert.fail(`the live region says: ${await page.$eval('#announcements', region => region.textContent)}`));
    const live = await page.$eval('#announcements', region => ({
        live: region.getAttribute('aria-live'), text: region.textContent }));
    assert.equal(live.live, 'polite');
    const after = await accessibleUntil(page, nodes => nodes.some(node => node.role === 'status'
                                                                  && node.name.startsWith('Рахунок: Так 1')),
                                        'the score after the join');
    assert.ok(after.some(node => node.name.includes(live.text)), 'the live region is not in the tree');
    await page.close();
});

test('card texts with markup and script in a link are shown as text and run nothing', async () => {
    const halves = ['<img src=x onerror=window.sentRan=1>', '<script>window.sentRan=2</script>'];
    const records = halves.map(half => Buffer.from(`"${half}"\r\n`));
    for (let k = 2; k <= 12; ++k) {
        const field = Buffer.from(`"${'Z'.repeat(k)}"\r\n`);
        records.push(field, field);
    }
    const page = await open(linkTo(Buffer.concat(records)));
    await dealt(page, 'markup-dealt');
    await screenReaderOn(page);
    const nodes = await accessibleUntil(page, found => cardButtons(found).length >= 24, '24 cards');
    const names = cardButtons(nodes).map(node => node.name.trim());
    assert.ok(names.includes(`${halves[0]} -`), JSON.stringify(names));
    assert.ok(names.includes(halves[1]), JSON.stringify(names));
    // No element was made of the words (Qt's own pictures are data: addresses), and neither ran:
    // the page's flag is still unset.
    const made = await page.$$eval('#screen >>> img[src="x"], #screen >>> [onerror], #screen >>> script',
                                   found => found.map(element => element.outerHTML));
    assert.deepEqual(made, []);
    assert.equal(await page.evaluate(() => window.sentRan), undefined);
    await page.close();
});

// Qt's own text elements (its canvas, which takes the clipboard, and the field an on-screen
// keyboard types into) are unnamed; the boxes are the named ones.
test('with the screen-reader layer on, the editor\'s 24 boxes are named as on the desktop', async () => {
    const page = await open('/site/sentedit.html');
    await countUntil(page, Colour.box, n => n >= 10000, 'no editor');
    await screenReaderOn(page);
    const meant = [];
    for (let row = 1; row <= 12; ++row)
        meant.push(`Початок речення ${row}`, `Закінчення речення ${row}`);
    const nodes = await accessibleUntil(page, found => found.filter(node => node.role === 'textbox'
                                                                  && meant.includes(node.name)).length >= 24,
                                        '24 named boxes');
    assert.deepEqual(nodes.filter(node => node.role === 'textbox' && node.name).map(node => node.name).sort(),
                     [...meant].sort());
    await page.close();
});

test('text from an on-screen keyboard (insertText) reaches the boxes and the download', async () => {
    const downloads = path.join(work, 'downloads-inserted');
    fs.mkdirSync(downloads);
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const page = await open('/site/sentedit.html', Device.tablet);
    await countUntil(page, Colour.box, n => n >= 10000, 'no editor');
    await focusProgram(page);
    // A tablet's keyboard hands over whole words, without a key event for each letter.
    const inserted = typed.map(text => text.replace('\n', ' '));
    const keyboard = await page.createCDPSession();
    for (const text of inserted) {
        await page.keyboard.press('Tab');
        await keyboard.send('Input.insertText', { text });
    }
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await screenshot(page, 'editor-inserted');
    await page.keyboard.press('Space');
    const downloaded = await downloadedTest(page, downloads);
    const desktop = path.join(work, 'desktop-inserted');
    fs.mkdirSync(desktop);
    execFileSync(desktopSave, [desktop, ...inserted]);
    assert.deepEqual(downloaded, fs.readFileSync(path.join(desktop, 'Тест.txt')));
    await page.close();
});
