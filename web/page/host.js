// @ts-check
// The page's side of the program (web/src/EmscriptenPage.cpp calls these as Module.v5host):
// the screen, the keyboard queue, the user's files and the end of the run.
/** @import { Bytes, PageHost, ReadResult, TransferStatus } from './v5editor.js' */
/** @import { ScreenView } from './screen-view.js' */
/** @import { UserFiles } from './user-files.js' */

/** @implements {PageHost} */
export class ProgramHost {
  /**
   * @param {ScreenView} view
   * @param {{ onEnded: (exitCode: number, report: string) => void }} callbacks
   */
  constructor(view, { onEnded }) {
    this.view = view;
    // The user's choice: set before the program runs, so that the program's reads find it.
    /** @type {UserFiles | null} */
    this.files = null;
    this.onEnded = onEnded;
    /** @type {Bytes[]} */
    this.input = [];
    /** @type {((bytes: Bytes) => void) | null} */
    this.waiter = null;
    this.encoder = new TextEncoder();
    // A save now would change saved.gam: leaving the page would lose edits.
    this.unsaved = false;
    // What the page does to the widget's input before the program gets it (the key bar's Alt).
    /** @type {(text: string) => string} */
    this.modifyInput = (text) => text;
    view.onInput((text) => this.pushInput(this.modifyInput(text)));
  }

  // True while the program waits for a key with nothing typed ahead and the screen is drawn:
  // what a user sees then is what the program has shown.
  get idle() {
    return this.waiter !== null && this.view.pendingWrites === 0;
  }

  /** @param {string} text */
  pushInput(text) {
    const bytes = this.encoder.encode(text);
    if (this.waiter) {
      const resolve = this.waiter;
      this.waiter = null;
      resolve(bytes);
    } else {
      this.input.push(bytes);
    }
  }

  /** @returns {Promise<Bytes>} */
  nextInput() {
    if (this.input.length > 0) {
      return Promise.resolve(/** @type {Bytes} */ (this.input.shift()));
    }
    return new Promise((resolve) => {
      this.waiter = resolve;
    });
  }

  /** @param {boolean} changed */
  unsavedChanges(changed) {
    this.unsaved = changed;
  }

  discardInput() {
    this.input = [];
  }

  /** @param {Bytes} bytes */
  writeToTerminal(bytes) {
    this.view.write(bytes);
  }

  /**
   * @param {Uint32Array<ArrayBuffer>} pixels
   * @param {number} width
   * @param {number} height
   */
  showPicture(pixels, width, height) {
    this.view.showPicture(pixels, width, height);
  }

  hidePicture() {
    this.view.hidePicture();
  }

  /**
   * @param {string} name
   * @returns {Promise<ReadResult>}
   */
  readUserFile(name) {
    return /** @type {UserFiles} */ (this.files).read(name);
  }

  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @returns {Promise<TransferStatus>}
   */
  writeUserFile(name, bytes) {
    return /** @type {UserFiles} */ (this.files).write(name, bytes);
  }

  /**
   * @param {number} exitCode
   * @param {string} report
   */
  ended(exitCode, report) {
    this.exitCode = exitCode;
    // The edits went with the program: nothing more is lost by leaving.
    this.unsaved = false;
    this.onEnded(exitCode, report);
  }
}
