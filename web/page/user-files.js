// @ts-check
// The user's files as the program reaches them: the game's folder (File System Access), or one
// picked saved.gam whose saved form is offered as a download. Each read and write settles with
// one of the program's transfer statuses (web/src/PageHost.h) rather than throwing.
/** @import { Bytes, ReadResult, TransferFailure, TransferStatus } from './v5editor.js' */

/**
 * The game's files as the program and the v5save panel reach them.
 * @typedef {object} UserFiles
 * @property {string} description what the page's status line calls them
 * @property {(name: string) => Promise<ReadResult>} read
 * @property {(name: string, bytes: Bytes) => Promise<TransferStatus>} write
 */

export const Status = Object.freeze({
  done: 0,
  notFound: 1,
  notAllowed: 2,
  noSpace: 3,
  failed: 4,
});

export const kSavedGame = 'saved.gam';

/**
 * @param {unknown} error
 * @returns {TransferFailure}
 */
function statusOf(error) {
  const thrown = /** @type {{ name?: string } | null | undefined} */ (error);
  switch (thrown && thrown.name) {
    case 'NotFoundError':
      return Status.notFound;
    case 'NotAllowedError':
    case 'SecurityError':
    case 'NoModificationAllowedError':
    case 'TypeMismatchError': // a folder of that name
      return Status.notAllowed;
    case 'QuotaExceededError':
      return Status.noSpace;
    default:
      return Status.failed;
  }
}

// Works as the game's directory on DOS did: every read takes the file as it is now, and a save
// replaces it. A writable stream only replaces the file when it is closed, so a save that fails
// on the way leaves the old file.
/** @implements {UserFiles} */
export class FolderFiles {
  /** @param {FileSystemDirectoryHandle} directory */
  constructor(directory) {
    this.directory = directory;
    this.description = `the folder ${directory.name}`;
  }

  /**
   * @param {string} name
   * @returns {Promise<ReadResult>}
   */
  async read(name) {
    try {
      const handle = await this.directory.getFileHandle(name);
      const file = await handle.getFile();
      return { status: Status.done, bytes: new Uint8Array(await file.arrayBuffer()) };
    } catch (error) {
      return { status: statusOf(error), bytes: null };
    }
  }

  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @returns {Promise<TransferStatus>}
   */
  async write(name, bytes) {
    /** @type {FileSystemWritableFileStream | null} */
    let writable = null;
    try {
      const handle = await this.directory.getFileHandle(name, { create: true });
      writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      return Status.done;
    } catch (error) {
      if (writable) await writable.abort().catch(() => {});
      return statusOf(error);
    }
  }
}

// One saved game without its folder: the file read at the first load, the last saved bytes
// after that (so that reloading shows what was saved). The title picture is the built-in one.
/** @implements {UserFiles} */
export class PickedGame {
  /**
   * @param {File | Bytes} source the file the user picked, or its bytes themselves
   * @param {string} description
   */
  constructor(source, description) {
    this.source = source;
    /** @type {Bytes | null} */
    this.saved = null;
    this.description = description;
  }

  /**
   * @param {string} name
   * @returns {Promise<ReadResult>}
   */
  async read(name) {
    if (name !== kSavedGame) return { status: Status.notFound, bytes: null };
    if (this.saved) return { status: Status.done, bytes: this.saved };
    if (this.source instanceof Uint8Array) return { status: Status.done, bytes: this.source };
    try {
      return { status: Status.done, bytes: new Uint8Array(await this.source.arrayBuffer()) };
    } catch (error) {
      return { status: statusOf(error), bytes: null };
    }
  }

  /**
   * @param {string} name
   * @param {Bytes} bytes
   * @returns {Promise<TransferStatus>}
   */
  async write(name, bytes) {
    if (name !== kSavedGame) return Status.notAllowed;
    offerDownload(name, bytes);
    this.saved = bytes;
    return Status.done;
  }
}

/**
 * The first `count` bytes of a file the user chose, or all of it where it holds fewer: a file
 * is not read further than the program would read it.
 * @param {Blob} file
 * @param {number} count
 * @returns {Promise<Bytes>}
 */
export async function readStart(file, count) {
  const start = file.size > count ? file.slice(0, count) : file;
  return new Uint8Array(await start.arrayBuffer());
}

// A status in words, for messages on the page.
/** @param {TransferStatus} status */
export function describeStatus(status) {
  return ['done', 'no such file', 'access refused', 'the storage is full', 'a failure'][status];
}

/**
 * @param {string} name
 * @param {Bytes} bytes
 * @param {string} [type]
 */
export function offerDownload(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  // Revoked once the download has long had the bytes.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
