// The page's side of the program (web/src/EmscriptenPage.cpp calls these as Module.v5host):
// the screen, the keyboard queue, the user's files and the end of the run.
export class ProgramHost {
  constructor(view, { onEnded }) {
    this.view = view;
    this.files = null;
    this.onEnded = onEnded;
    this.input = [];
    this.waiter = null;
    this.encoder = new TextEncoder();
    view.onInput((text) => this.pushInput(text));
  }

  // True while the program waits for a key with nothing typed ahead and the screen is drawn:
  // what a user sees then is what the program has shown.
  get idle() {
    return this.waiter !== null && this.view.pendingWrites === 0;
  }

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

  nextInput() {
    if (this.input.length > 0) return Promise.resolve(this.input.shift());
    return new Promise((resolve) => {
      this.waiter = resolve;
    });
  }

  discardInput() {
    this.input = [];
  }

  writeToTerminal(bytes) {
    this.view.write(bytes);
  }

  showPicture(pixels, width, height) {
    this.view.showPicture(pixels, width, height);
  }

  hidePicture() {
    this.view.hidePicture();
  }

  readUserFile(name) {
    return this.files.read(name);
  }

  writeUserFile(name, bytes) {
    return this.files.write(name, bytes);
  }

  ended(exitCode, report) {
    this.exitCode = exitCode;
    this.onEnded(exitCode, report);
  }
}
