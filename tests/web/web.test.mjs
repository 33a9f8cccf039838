// The browser's folder, as the download holds it, served on 127.0.0.1 and played in Debian's
// headless Chromium. The canvas has no document tree of its own, so the board is read from
// screenshots by the cards' colours: beginnings blue, endings purple at rest, a joined sentence
// green; the score lines are pure green, red and magenta.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const zip = process.env.SENT_WEB_ZIP;
const desktopSave = process.env.SENT_DESKTOP_SAVE;
const screenshots = process.env.SENT_SCREENSHOTS;
const chromium = process.env.SENT_CHROMIUM || '/usr/bin/chromium';

const Colour = {
    beginning: [0, 0, 255],
    ending: [128, 0, 128],
    joined: [0, 192, 0],
    yesLine: [0, 255, 0],
    markLine: [255, 0, 255],
    box: [0, 64, 0],
    button: [128, 128, 128],
    // The title bar of a message box over the editor.
    questionTitle: [48, 140, 198],
    board: [224, 224, 224],
};

let work;
let site;
let server;
let origin;
let browser;
// Files served in place of the folder's Тест.txt under /custom/, by test.
let customTest = null;

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain',
};

// /site/ is the folder as a teacher puts it on a host; /bare/ the same without Тест.txt;
// /custom/ the same with customTest as Тест.txt.
function serve(request, response) {
    const url = new URL(request.url, 'http://127.0.0.1');
    const [, place, ...rest] = decodeURIComponent(url.pathname).split('/');
    const name = rest.join('/');
    const answer = (status, body, type) => {
        response.writeHead(status, { 'Content-Type': type || 'text/plain' });
        response.end(body);
    };
    if (!['site', 'bare', 'custom'].includes(place) || name.includes('..'))
        return answer(404, 'not here');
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
    assert.ok(zip && fs.existsSync(zip), `the browser's download is missing: ${zip}`);
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'sentences-web-'));
    execFileSync('python3', ['-m', 'zipfile', '-e', zip, path.join(work, 'unpacked')]);
    const [folder] = fs.readdirSync(path.join(work, 'unpacked'));
    site = path.join(work, 'unpacked', folder);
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

// Waits until the board shows `joins` joined sentences, and returns what it shows then.
async function joinedBoard(page, joins, name) {
    const deadline = Date.now() + 10000;
    for (;;) {
        const image = await screenshot(page);
        if (lines(image, Colour.joined).length === joins) {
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
    await page.focus('#qtcanvas');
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

    const file = path.join(downloads, 'Тест.txt');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('#link')).display
                                     !== 'none', { timeout: 20000 });
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
        await new Promise(resolve => setTimeout(resolve, 100));
    assert.ok(fs.existsSync(file), `no download: ${fs.readdirSync(downloads)}`);
    await screenshot(page, 'editor-saved');
    const downloaded = fs.readFileSync(file);

    const desktop = path.join(work, 'desktop');
    fs.mkdirSync(desktop);
    execFileSync(desktopSave, [desktop, ...typed]);
    assert.deepEqual(downloaded, fs.readFileSync(path.join(desktop, 'Тест.txt')));

    const link = await page.$eval('#pupils-link', field => field.value);
    assert.ok(link.startsWith(`${origin}/site/sentplay.html#t=`), link);
    assert.equal(Buffer.from(new URL(link).hash.slice(3), 'base64url').compare(downloaded), 0);
    await page.click('#copy');
    await page.waitForFunction(() => document.querySelector('#copied').textContent !== '');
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
    await page.focus('#qtcanvas');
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
    await page.waitForFunction(() => getComputedStyle(document.querySelector('#link')).display
                                     !== 'none', { timeout: 20000 });
    const file = path.join(downloads, 'Тест.txt');
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
        await new Promise(resolve => setTimeout(resolve, 100));
    assert.deepEqual(fs.readFileSync(file), Buffer.from('""\r\n'.repeat(24)));
    await page.close();
});

// Standard error reaches the console a line at a time: the reason, then where the test was.
const missing = [
    ['without a test the player says so', '/bare/sentplay.html',
     'Тест не відкрито: посилання не містить тесту, а поруч зі сторінкою гри немає файлу тесту. '
     + 'Попросіть учителя посилання на тест або покладіть записаний у редакторі файл «Тест.txt» '
     + 'у папку гри на сайті.',
     origin => `${origin}/bare/%D0%A2%D0%B5%D1%81%D1%82.txt`],
    ['a broken link says so, and not the sample beside the page', '/site/sentplay.html#t=Ig*',
     'Тест не відкрито: посилання на тест пошкоджене. Скопіюйте його ще раз, повністю, кнопкою '
     + 'в редакторі.',
     () => 'посилання на тест'],
];
for (const [name, url, reason, where] of missing) {
    test(name, async () => {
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
        const image = await screenshot(page, name === missing[0][0] ? 'missing-test' : 'broken-link');
        assert.ok(count(image, Colour.board) < image.width * image.height / 100);
        await page.close();
    });
}

test('opened from the disk, the page says where to put the folder', async () => {
    const page = await browser.newPage();
    await page.goto(`file://${path.join(site, 'sentplay.html')}`);
    const said = await page.$eval('#status', status => status.textContent);
    assert.match(said, /^Браузер не запускає програму з файлу на диску\. Покладіть папку на вебсайт/);
    await page.close();
});
