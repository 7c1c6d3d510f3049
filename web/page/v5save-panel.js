// @ts-check
// The second panel: v5save's show, diff and JSON export and import on the game the user opened,
// run by the same program on copies in the memory file system. Like v5save beside a running
// editor, an import changes the user's saved.gam, not what the editor has loaded ("9" there
// loads it).
import { Status, describeStatus, kSavedGame, offerDownload, readStart } from './user-files.js';
/** @import { V5EditorModule } from './v5editor.js' */
/** @import { UserFiles } from './user-files.js' */

/**
 * The panel's elements: its buttons, the file inputs they open and where the output goes.
 * @typedef {object} PanelElements
 * @property {HTMLElement} panel
 * @property {HTMLElement} show
 * @property {HTMLElement} exportJson
 * @property {HTMLElement} importJson
 * @property {HTMLInputElement} jsonInput
 * @property {HTMLElement} compare
 * @property {HTMLInputElement} otherInput
 * @property {HTMLElement} output
 */

const kDirectory = '/v5save';
// v5save refuses a JSON document longer than 1 MB (src/savetool/Commands.cpp), which it tells
// from the byte after that; its diff reads the first 4192 bytes of each game, the saved game's
// size (src/savedgame/SavedGame.h). A file chosen for either is read no further.
const kLargestDocument = 1 << 20;
const kSavedGameSize = 4192;

export class V5SavePanel {
  /**
   * @param {V5EditorModule} program
   * @param {PanelElements} elements
   * @param {() => void} done called after each command (the page gives the keyboard back to
   *   the editor)
   */
  constructor(program, elements, done) {
    this.program = program;
    this.elements = elements;
    this.done = done;
    /** @type {UserFiles | null} */
    this.files = null;
    program.FS.mkdir(kDirectory);
    elements.show.addEventListener('click', () => this.show());
    elements.exportJson.addEventListener('click', () => this.exportJson());
    elements.importJson.addEventListener('click', () => elements.jsonInput.click());
    elements.jsonInput.addEventListener('change', () => this.importJson());
    elements.compare.addEventListener('click', () => elements.otherInput.click());
    elements.otherInput.addEventListener('change', () => this.compare());
  }

  /** @param {UserFiles} files */
  open(files) {
    this.files = files;
    this.elements.panel.hidden = false;
  }

  // Runs one command line; paths are in the memory file system.
  /** @param {string[]} line */
  run(...line) {
    const encoder = new TextEncoder();
    const bytes = line.flatMap((argument) => [...encoder.encode(argument), 0]);
    const program = this.program;
    const buffer = program._malloc(bytes.length);
    program.HEAPU8.set(bytes, buffer);
    const code = program._v5save_run(buffer, bytes.length);
    program._free(buffer);
    return {
      code,
      output: program.UTF8ToString(program._v5save_output()),
      errors: program.UTF8ToString(program._v5save_errors()),
    };
  }

  /** @param {string} text */
  print(text) {
    this.elements.output.textContent = text;
    this.done();
  }

  // The user's saved.gam as it is now, copied where v5save reads it.
  async copyOfSavedGame() {
    // The panel is shown once the files are chosen.
    const files = /** @type {UserFiles} */ (this.files);
    const { status, bytes } = await files.read(kSavedGame);
    if (status !== Status.done) {
      this.print(`saved.gam cannot be read: ${describeStatus(status)}.`);
      return null;
    }
    const path = `${kDirectory}/${kSavedGame}`;
    this.program.FS.writeFile(path, bytes);
    return path;
  }

  async show() {
    const game = await this.copyOfSavedGame();
    if (!game) return;
    const { output, errors } = this.run('show', game);
    this.print(output + errors);
  }

  async exportJson() {
    const game = await this.copyOfSavedGame();
    if (!game) return;
    const { code, output, errors } = this.run('show', '--json', game);
    this.print(code === 0 ? 'party.json holds every value of saved.gam.' : errors);
    if (code === 0) {
      offerDownload('party.json', new TextEncoder().encode(output), 'application/json');
    }
  }

  async importJson() {
    const [file] = this.elements.jsonInput.files || [];
    this.elements.jsonInput.value = '';
    const game = file && (await this.copyOfSavedGame());
    if (!game) return;
    const json = `${kDirectory}/import.json`;
    this.program.FS.writeFile(json, await readStart(file, kLargestDocument + 1));
    const { code, output, errors } = this.run('apply', json, game);
    if (code !== 0) {
      this.print(output + errors);
      return;
    }
    const applied = this.program.FS.readFile(game);
    const status = await /** @type {UserFiles} */ (this.files).write(kSavedGame, applied);
    this.print(
      status === Status.done
        ? `${file.name} applied to saved.gam. Press 9 in the editor to load it.`
        : `saved.gam cannot be written: ${describeStatus(status)}.`,
    );
  }

  async compare() {
    const [file] = this.elements.otherInput.files || [];
    this.elements.otherInput.value = '';
    const game = file && (await this.copyOfSavedGame());
    if (!game) return;
    const other = `${kDirectory}/other.gam`;
    this.program.FS.writeFile(other, await readStart(file, kSavedGameSize));
    const { code, output, errors } = this.run('diff', game, other);
    this.print(code === 0 ? `${file.name} holds the same values as saved.gam.` : output + errors);
  }
}
