// The contract between the program (web/src/EmscriptenPage.cpp, web/src/V5SaveCommand.cpp, built
// into v5editor.js and v5editor.wasm) and the page: what the program calls on the page, and
// what the page calls on the program.

// Bytes that own their buffer (not a view of the program's memory, which moves as it grows).
export type Bytes = Uint8Array<ArrayBuffer>;

// How a read or write of a user's file went, as web/src/PageHost.h numbers TransferStatus.
export type TransferStatus = 0 | 1 | 2 | 3 | 4;

// How a read or write failed.
export type TransferFailure = Exclude<TransferStatus, 0>;

// A read's result: the file's bytes when it is done, none when it failed.
export type ReadResult = { status: 0; bytes: Bytes } | { status: TransferFailure; bytes: null };

// What the program calls as Module.v5host (EM_JS and EM_ASYNC_JS in EmscriptenPage.cpp).
export interface PageHost {
  // The bytes for the terminal: VT sequences and text in UTF-8 (v5_write_terminal).
  writeToTerminal(bytes: Bytes): void;
  // The title picture: width × height pixels as 0xRRGGBB, row by row (v5_show_picture).
  showPicture(pixels: Uint32Array<ArrayBuffer>, width: number, height: number): void;
  hidePicture(): void;
  // The next input the user typed, as UTF-8; awaited while the program waits for a key
  // (v5_wait_input).
  nextInput(): Promise<Bytes>;
  // Whether a save now would change saved.gam: told before a wait for a key whenever it
  // changes (v5_unsaved_changes).
  unsavedChanges(changed: boolean): void;
  // Forgets what was typed ahead (v5_discard_input).
  discardInput(): void;
  // A file of the game's folder by its name, whole (v5_read_user_file).
  readUserFile(name: string): Promise<ReadResult>;
  // Replaces a file of the game's folder whole; another status than 0 leaves it as it was
  // (v5_write_user_file).
  writeUserFile(name: string, bytes: Bytes): Promise<TransferStatus>;
  // The program has ended; `report` is empty unless a file operation failed (v5_ended).
  ended(exitCode: number, report: string): void;
}

// The memory file system, as far as the page uses it.
export interface MemoryFileSystem {
  mkdir(path: string): void;
  writeFile(path: string, data: Uint8Array | string): void;
  readFile(path: string): Bytes;
}

// The module createV5Editor resolves to: Emscripten's runtime methods and the program's
// exported functions that the page calls. Pointers are offsets into HEAPU8.
export interface V5EditorModule {
  v5host: PageHost;
  // Runs the editor; the page calls it once, after the user has chosen the game's files.
  callMain(args: string[]): void;
  FS: MemoryFileSystem;
  HEAPU8: Uint8Array;
  UTF8ToString(pointer: number): string;
  _malloc(size: number): number;
  _free(pointer: number): void;
  // v5save's command line, each argument ended by a 0; returns v5save's exit code.
  _v5save_run(argumentsPointer: number, size: number): number;
  // What the last command printed on its output and on its errors, as C strings.
  _v5save_output(): number;
  _v5save_errors(): number;
}

// The options the page passes in; Emscripten keeps them as properties of the module.
export interface V5EditorOptions {
  v5host: PageHost;
}

export default function createV5Editor(options: V5EditorOptions): Promise<V5EditorModule>;
