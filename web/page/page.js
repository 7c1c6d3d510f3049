// The page: loads the program and the screen, lets the user choose the game's files, then
// runs the editor. Everything it needs is fetched while it loads; after that nothing goes over
// the network.
import createV5Editor from './v5editor.js';
import { ProgramHost } from './host.js';
import { ScreenView } from './screen-view.js';
import { FolderFiles, PickedGame, kSavedGame } from './user-files.js';
import { V5SavePanel } from './v5save-panel.js';

const byId = (id) => document.getElementById(id);

function showStatus(text) {
  byId('status').textContent = text;
}

function ended(exitCode, report) {
  const reason = report ? report.trim() : `The editor has ended (exit code ${exitCode}).`;
  showStatus(reason);
  byId('reload').hidden = false;
}

// The user's choice of files: a folder where the browser can open one, else one saved.gam.
function chooseFiles() {
  const folderButton = byId('open-folder');
  const fileButton = byId('open-file');
  const fileInput = byId('file-input');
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
        const directory = await window.showDirectoryPicker({ id: 'v5-game', mode: 'readwrite' });
        resolve(new FolderFiles(directory));
      } catch (error) {
        if (error.name !== 'AbortError') {
          showStatus(`The folder cannot be opened: ${error.message}`);
        }
      }
    });
    fileButton.addEventListener('click', () => fileInput.click());
    fileInput.addEventListener('change', () => {
      const [file] = fileInput.files;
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

async function start() {
  byId('reload').addEventListener('click', () => window.location.reload());
  const view = await ScreenView.create({
    frame: byId('frame'),
    screen: byId('screen'),
    terminal: byId('terminal'),
    blinkLayer: byId('blink-layer'),
    pictureLayer: byId('picture-layer'),
    picture: byId('picture'),
  });
  const host = new ProgramHost(view, { onEnded: ended });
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
      jsonInput: byId('v5save-json'),
      compare: byId('v5save-compare'),
      otherInput: byId('v5save-other'),
      output: byId('v5save-output'),
    },
    () => view.focus(),
  );
  const files = demo || (await chooseFiles());
  byId('choose').hidden = true;
  showStatus(`Editing ${files.description}.`);
  host.files = files;
  panel.open(files);
  view.focus();
  program.callMain([]);
}

start().catch((error) => showStatus(`The editor cannot start: ${error.message}`));
