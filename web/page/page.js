// @ts-check
// The page: loads the program and the screen, lets the user choose the game's files, then
// runs the editor. Everything it needs is fetched while it loads; after that nothing goes over
// the network (but the service worker's copies of the same files).
import createV5Editor from './v5editor.js';
import { ProgramHost } from './host.js';
import { KeyBar } from './key-bar.js';
import { ScreenView } from './screen-view.js';
import { FolderFiles, PickedGame, kSavedGame } from './user-files.js';
import { V5SavePanel } from './v5save-panel.js';
/** @import { UserFiles } from './user-files.js' */

/**
 * The page's element of that id, of that kind.
 * @template {HTMLElement} [T=HTMLElement]
 * @param {string} id
 * @param {{ new (): T }} [kind]
 * @returns {T}
 */
function byId(id, kind) {
  const element = document.getElementById(id);
  if (!(element instanceof (kind || HTMLElement))) throw new Error(`the page has no #${id}`);
  return /** @type {T} */ (element);
}

/** @param {string} text */
function showStatus(text) {
  byId('status').textContent = text;
}

/**
 * @param {number} exitCode
 * @param {string} report
 */
function ended(exitCode, report) {
  const reason = report ? report.trim() : `The editor has ended (exit code ${exitCode}).`;
  showStatus(reason);
  byId('reload').hidden = false;
}

// The user's choice of files: a folder where the browser can open one, else one saved.gam.
/** @returns {Promise<UserFiles>} */
function chooseFiles() {
  const folderButton = byId('open-folder');
  const fileButton = byId('open-file');
  const fileInput = byId('file-input', HTMLInputElement);
  const canOpenFolders = typeof window.showDirectoryPicker === 'function';
  folderButton.hidden = !canOpenFolders;
  byId('note').textContent = canOpenFolders
    ? 'Open the game\'s folder to edit its saved.gam in place ("7" saves it there), or open a ' +
      'saved.gam alone ("7" then downloads the new file). A folder without v5editor.dat shows ' +
      'the editor\'s own title picture. Nothing leaves this computer.'
    : 'Open the game\'s saved.gam; "7" then downloads the new file, to be copied over the old ' +
      'one. The title picture is the editor\'s own. Nothing leaves this computer.';
  byId('choose').hidden = false;
  return new Promise((resolve) => {
    folderButton.addEventListener('click', async () => {
      try {
        // The button is shown only where the picker is.
        const picker = /** @type {NonNullable<Window['showDirectoryPicker']>} */ (
          window.showDirectoryPicker
        );
        const directory = await picker({ id: 'v5-game', mode: 'readwrite' });
        resolve(new FolderFiles(directory));
      } catch (error) {
        const refusal = /** @type {Error} */ (error);
        if (refusal.name !== 'AbortError') {
          showStatus(`The folder cannot be opened: ${refusal.message}`);
        }
      }
    });
    fileButton.addEventListener('click', () => fileInput.click());
    fileInput.addEventListener('change', () => {
      const [file] = fileInput.files || [];
      if (file) resolve(new PickedGame(file, file.name));
    });
  });
}

// `make web-demo` serves a demo game beside the page; it is fetched while the page loads.
async function demoGame() {
  if (!new URLSearchParams(window.location.search).has('demo')) return null;
  const response = await fetch(`demo/${kSavedGame}`);
  if (!response.ok) throw new Error(`no demo game here (${response.status})`);
  return new PickedGame(new Uint8Array(await response.arrayBuffer()), 'the demo game');
}

// The screen-reader mode, as the user last chose it on this computer.
/** @param {ScreenView} view */
function offerScreenReader(view) {
  const option = byId('screen-reader', HTMLInputElement);
  const kKey = 'v5editor-screen-reader';
  option.checked = localStorage.getItem(kKey) === 'on';
  view.setScreenReader(option.checked);
  option.addEventListener('change', () => {
    view.setScreenReader(option.checked);
    localStorage.setItem(kKey, option.checked ? 'on' : 'off');
  });
}

async function start() {
  byId('reload').addEventListener('click', () => window.location.reload());
  const view = await ScreenView.create({
    frame: byId('frame'),
    screen: byId('screen'),
    terminal: byId('terminal'),
    blinkLayer: byId('blink-layer'),
    pictureLayer: byId('picture-layer'),
    picture: byId('picture', HTMLCanvasElement),
    pictureText: byId('picture-text'),
  });
  const host = new ProgramHost(view, { onEnded: ended });
  offerScreenReader(view);
  // Closing the tab, reloading or going elsewhere asks first while edits are unsaved.
  window.addEventListener('beforeunload', (event) => {
    if (host.unsaved) event.preventDefault();
  });
  const keyBar = new KeyBar(byId('key-bar'), (text) => host.pushInput(text));
  host.modifyInput = (text) => keyBar.modify(text);
  // What the browser tests and the benchmark read: the terminal's cells and the host's state.
  window.v5page = { terminal: view.terminal, view, host };
  const [program, demo] = await Promise.all([createV5Editor({ v5host: host }), demoGame()]);
  const panel = new V5SavePanel(
    program,
    {
      panel: byId('v5save-panel'),
      show: byId('v5save-show'),
      exportJson: byId('v5save-export'),
      importJson: byId('v5save-import'),
      jsonInput: byId('v5save-json', HTMLInputElement),
      compare: byId('v5save-compare'),
      otherInput: byId('v5save-other', HTMLInputElement),
      output: byId('v5save-output'),
    },
    () => view.focus(),
  );
  const files = demo || (await chooseFiles());
  byId('choose').hidden = true;
  document.body.classList.add('editing');
  showStatus(`Editing ${files.description}.`);
  host.files = files;
  panel.open(files);
  view.focus();
  program.callMain([]);
}

// Once loaded, the page starts again without a network, and can be installed as an app.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker
    .register('service-worker.js')
    .catch((/** @type {Error} */ error) => console.warn(`Works online only: ${error.message}`));
}

start().catch((/** @type {Error} */ error) =>
  showStatus(`The editor cannot start: ${error.message}`),
);
