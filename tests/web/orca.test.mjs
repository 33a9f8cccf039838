// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's folder, as the download holds it, served on 127.0.0.1 and played in Debian's
// Chromium, not headless, on the private desktop of tests/e2e/desktop.sh --speech, under the
// real Orca. Everything is done by the keys a blind pupil presses, through the X server as Orca
// hears them, and judged by what Orca says: every utterance is in its debug log as
// "SPEECH OUTPUT: '…'" (tests/e2e/orca_speaking.py).

import assert from 'node:assert/strict';
import { execFile, execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import puppeteer from 'puppeteer-core';

import { types, unpackedSite } from './site.mjs';

const zip = process.env.SENT_WEB_ZIP;
const screenshots = process.env.SENT_SCREENSHOTS;
const chromium = process.env.SENT_CHROMIUM || '/usr/bin/chromium';
const orcaSpeaking = path.join(import.meta.dirname, '..', 'e2e', 'orca_speaking.py');

// How long Orca is given to say something: it hears every event through D-Bus round trips,
// and Chromium's tree and Qt's program share a busy machine with it.
const SpeechWait = 30000;
// How long the page is given to fetch, compile and start the program.
const ProgramStart = 120000;

const run = promisify(execFile);
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

let work;
let site;
let server;
let browser;
let page;
let orca;

function serve(request, response) {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1);
    fs.readFile(path.join(site, name), (error, body) => {
        if (error || name.includes('..')) {
            response.writeHead(404);
            return response.end();
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
        response.end(body);
    });
}

// Waits, for a bounded time, until `found()` gives something, and returns it.
async function until(found, what, timeout = SpeechWait) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const value = await found();
        if (value)
            return value;
        if (Date.now() > deadline)
            assert.fail(typeof what === 'function' ? await what() : what);
        await pause(100);
    }
}

// The real Orca, in Ukrainian, speaking into a sink nobody hears, its debug log read as it is
// written.
class ScreenReader {
    constructor(folder) {
        this.log = path.join(folder, 'orca-debug.txt');
        this.output = path.join(folder, 'orca-output.txt');
        this.offset = 0;
        this.said = [];
        this.from = 0;
    }

    async start() {
        const environment = { ...process.env, LANG: 'uk_UA.UTF-8', LC_ALL: 'uk_UA.UTF-8' };
        if (process.env.ORCA_LOCPATH)
            environment.LOCPATH = process.env.ORCA_LOCPATH;
        // Orca's launcher will not start while another Orca of the same user runs anywhere on
        // the machine, and may end that one: in a namespace of process ids of its own it sees
        // none, and the speech server it starts ends with it.
        const ownNamespace = ['--pid', '--fork', '--mount-proc', '--kill-child=SIGTERM'];
        const [command, args] = spawnSync('unshare', [...ownNamespace, 'true']).status === 0
            ? ['unshare', [...ownNamespace, orcaSpeaking, this.log]]
            : [orcaSpeaking, [this.log]];
        const output = fs.openSync(this.output, 'w');
        this.process = spawn(command, args, { env: environment, stdio: ['ignore', output, output] });
        fs.closeSync(output);
        this.process.on('exit', (code, signal) => { this.ended = `Orca ended: ${code ?? signal}`; });
        await this.hear(said => said === 'Зчитувач екрана ввімкнено');
    }

    async stop() {
        if (this.process && !this.ended) {
            const ended = new Promise(resolve => this.process.once('exit', resolve));
            this.process.kill('SIGTERM');
            const killed = setTimeout(() => this.process.kill('SIGKILL'), 10000);
            await ended;
            clearTimeout(killed);
        }
        // Kept beside the screenshots: the whole of what Orca did, for a failure's reader.
        if (screenshots && fs.existsSync(this.log)) {
            fs.mkdirSync(screenshots, { recursive: true });
            fs.copyFileSync(this.log, path.join(screenshots, 'web-orca-debug.txt'));
        }
    }

    read() {
        if (!fs.existsSync(this.log))
            return;
        const fresh = fs.readFileSync(this.log).subarray(this.offset);
        // Only whole lines: the rest is still being written.
        const end = fresh.lastIndexOf(0x0a);
        if (end < 0)
            return;
        this.offset += end + 1;
        // The quoted words, then the voice's settings: {…} or a list of them.
        for (const line of fresh.subarray(0, end).toString('utf8').split('\n')) {
            const said = /SPEECH OUTPUT: '(.*)'\s*[[{].*$/.exec(line);
            if (said)
                this.said.push(said[1].replace(/\s+/g, ' ').trim());
        }
    }

    // From now on only what Orca says next counts.
    mark() {
        this.read();
        this.from = this.said.length;
    }

    // Waits until Orca has said, since the mark, an utterance for which `wanted` holds, and
    // returns it; from then on only what it says after that counts.
    async hear(wanted, what = 'the words awaited', timeout = SpeechWait) {
        return until(() => {
            this.read();
            const at = this.said.findIndex((said, i) => i >= this.from && wanted(said));
            if (at < 0)
                return null;
            this.from = at + 1;
            return this.said[at];
        }, () => `Orca did not say ${what}. ${this.heard()}`, timeout);
    }

    // What Orca said lately, one utterance a line, for a failure's message; and, once it has
    // ended, how and what it printed.
    heard() {
        this.read();
        let told = `Orca said:\n${this.said.slice(-40).join('\n')}`;
        if (this.ended || !this.said.length)
            told += `\n${this.ended ?? ''}\nOrca printed:\n${fs.existsSync(this.output)
                ? fs.readFileSync(this.output, 'utf8').slice(-4000) : ''}`;
        return told;
    }
}

// A key, or keys one after another between blanks, as xdotool names them, on the focused
// window.
async function press(keys) {
    await run('xdotool', ['key', ...keys.split(' ')], { timeout: 10000 });
}

// A test whose sentence k reads Н k + 1 times, beginning and ending, so that every card's
// name is its own. Orca reads a button named by one letter by its description instead.
function letterTest() {
    const records = [];
    for (let k = 1; k <= 12; ++k) {
        const field = Buffer.concat([Buffer.from('"'), Buffer.alloc(k + 1, 0xcd), Buffer.from('"\r\n')]);
        records.push(field, field);
    }
    return Buffer.concat(records);
}

const beginning = k => `${'Н'.repeat(k + 1)} - `;
const ending = k => 'Н'.repeat(k + 1);

// How many pairs are left after join k, as the game says it.
function pairsLeft(k) {
    const left = 12 - k;
    if (left === 1)
        return 'Залишилася 1 пара.';
    return left >= 2 && left <= 4 ? `Залишилося ${left} пари.` : `Залишилося ${left} пар.`;
}

// The controls of Qt's screen-reader layer in the page's order: each one's name, whether it is
// hidden (a card no longer on the board), whether Tab can come to it, which one has the focus,
// and what else has it where none has (the score's line, or nothing: the page itself).
async function layerControls() {
    return page.evaluate(() => {
        const controls = [];
        const walk = root => {
            for (const element of root.querySelectorAll('*')) {
                if (element.shadowRoot)
                    walk(element.shadowRoot);
                if (element instanceof HTMLButtonElement && element.closest('.qt-window-a11y-container'))
                    controls.push(element);
            }
        };
        walk(document);
        let focused = document.activeElement;
        while (focused?.shadowRoot?.activeElement)
            focused = focused.shadowRoot.activeElement;
        return { names: controls.map(control => control.textContent),
                 hidden: controls.map(control => control.ariaHidden === 'true' || control.hidden),
                 takesFocus: controls.map(control => control.checkVisibility() && !control.disabled),
                 at: controls.indexOf(focused),
                 elsewhere: `${focused?.tagName} ${focused?.value ?? ''}` };
    });
}

async function screenshot(name) {
    if (!screenshots)
        return;
    fs.mkdirSync(screenshots, { recursive: true });
    await run('import', ['-window', 'root', path.join(screenshots, `web-orca-${name}.png`)]);
}

before(async () => {
    ({ work, site } = unpackedSite(zip, 'orca'));
    server = http.createServer(serve);
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    // A Ukrainian classroom's keyboard has the Latin layout first, beside the Ukrainian one:
    // Orca finds the keys of its letter commands (Insert+A, B) in the first layout, and with
    // the Ukrainian one alone it has none.
    execFileSync('setxkbmap', ['-layout', 'us,ua']);
    // The pupil's screen reader runs before the browser starts.
    orca = new ScreenReader(work);
    await orca.start();
});

after(async () => {
    await browser?.close();
    await orca?.stop();
    server?.close();
    if (work)
        fs.rmSync(work, { recursive: true, force: true });
});

test('Orca reads the game in Chromium: the cards, a pick, each join with its score, the end', async () => {
    try {
        await playedByKeys();
    } catch (error) {
        await screenshot('failed').catch(() => {});
        throw error;
    }
    await screenshot('end');
});

async function playedByKeys() {
    const url = `http://127.0.0.1:${server.address().port}/sentplay.html#t=${letterTest().toString('base64url')}`;
    // The page is in Ukrainian, the browser's own words in English: it would offer to translate.
    const profile = path.join(work, 'profile');
    fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
                     JSON.stringify({ translate: { enabled: false } }));
    // Opened as a pupil opens the link, so that the page, not the address bar, has the focus.
    // Chromium's tree goes on the accessibility bus for a screen reader; WebGL through
    // SwiftShader, since a CI machine has no graphics card.
    browser = await puppeteer.launch({
        executablePath: chromium,
        userDataDir: profile,
        headless: false,
        defaultViewport: null,
        ignoreDefaultArgs: ['--enable-automation'],
        args: ['--no-sandbox', '--test-type', '--force-renderer-accessibility', '--lang=uk',
               '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--start-maximized',
               '--no-first-run', url],
    });
    [page] = await browser.pages();

    // The program, once it runs, gives the page's focus to its own text field (an entry), where
    // Orca types rather than reads; Orca's command for reading the page (Insert+A) leaves it, and
    // B goes to the next button: the layer's, the first control of the program. While the
    // program still loads, Orca may type into its canvas as well, which is not yet the program.
    await until(() => page.evaluate(() => document.activeElement instanceof HTMLInputElement),
                'the program never took the page\'s focus', ProgramStart);
    // Orca tells the entry and its mode in either order.
    await until(() => {
        orca.read();
        const modes = orca.said.filter(said => said.startsWith('Режим '));
        return orca.said.includes('запис.') && modes.at(-1) === 'Режим фокусування';
    }, () => `Orca does not type into the program. ${orca.heard()}`);
    orca.mark();
    await press('Insert+a');
    await orca.hear(said => said === 'Режим читання', 'that it reads the page');
    await press('b');
    await orca.hear(said => said === 'Увімкнути читач екрана звичайна кнопка.', 'the layer\'s button');
    await press('Return');
    await until(async () => (await layerControls()).names.filter(name => name.startsWith('Н')).length === 24,
                async () => `no 24 cards in the layer: ${JSON.stringify(await layerControls())}`);

    // Tab or Shift+Tab, whichever way the control lies in the page from where the focus is or
    // last was, until the control named `name` has the focus; Orca reads each card the focus
    // comes to, by its name. A card joined into a sentence leaves the board with the focus it
    // had, and Tab goes on from its place; past the last card it comes to the score's lines.
    let last = -1;
    // Presses `key` and waits until the focus moves; a card it comes to must be on the board,
    // and Orca must read it. Returns where the focus is then.
    const step = async key => {
        const before = await layerControls();
        orca.mark();
        await press(key);
        const now = await until(async () => {
            const controls = await layerControls();
            return controls.at !== before.at || controls.elsewhere !== before.elsewhere ? controls : null;
        }, `the focus stayed on ${before.at >= 0 ? before.names[before.at] : before.elsewhere}`);
        if (now.at >= 0) {
            // Never where Orca has nothing to say.
            assert.ok(!now.hidden[now.at], `Tab stopped on ${now.names[now.at]}, no longer on the board`);
            await orca.hear(said => said === `${now.names[now.at]} звичайна кнопка.`.replace(/\s+/g, ' '),
                            `the card ${now.names[now.at]}`);
        }
        return now;
    };
    const tabTo = async name => {
        for (let steps = 0; steps < 40; ++steps) {
            const { names, at } = await layerControls();
            const target = names.indexOf(name);
            assert.ok(target >= 0, `no control named ${name}: ${JSON.stringify(names)}`);
            if (at === target)
                return;
            if (at >= 0)
                last = at;
            await step(last > target ? 'shift+Tab' : 'Tab');
        }
        assert.fail(`the focus never came to ${name}`);
    };

    for (let k = 1; k <= 12; ++k) {
        await tabTo(beginning(k));
        orca.mark();
        await press('space');
        await orca.hear(said => said.startsWith(`${ending(k)}: картку піднято`), `the pick of ${beginning(k)}`);
        await tabTo(ending(k));
        orca.mark();
        await press('space');
        const score = `Так ${k}, Ні 0, Оцінка 11.`;
        const told = k < 12 ? `речення складено. ${score} ${pairsLeft(k)}`
                            : `речення складено. Усі речення складено, гру закінчено. ${score}`;
        await orca.hear(said => said === told, `the join of sentence ${k}: ${told}`);
    }

    // After the game Shift+Tab goes back over the board from the last ending's place: the
    // sentences, each read, and never a card that has left.
    let cards = 0;
    for (let steps = 0; steps < 12; ++steps)
        cards += (await step('shift+Tab')).at >= 0 ? 1 : 0;
    assert.ok(cards >= 6, `Shift+Tab came to ${cards} cards of the board in 12 presses`);
    // Nor can Tab come to one anywhere in the page.
    const end = await layerControls();
    assert.deepEqual(end.names.filter((name, i) => end.hidden[i] && end.takesFocus[i]), [],
                     'cards no longer on the board still take the focus');
}
