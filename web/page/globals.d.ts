// What the page finds on window, and what it puts there.
import type { Terminal } from './xterm.js';
import type { ProgramHost } from './host.js';
import type { ScreenView } from './screen-view.js';

declare global {
  interface Window {
    // Chromium's directory picker (File System Access); other browsers have none.
    showDirectoryPicker?: (options?: {
      id?: string;
      mode?: 'read' | 'readwrite';
    }) => Promise<FileSystemDirectoryHandle>;
    // What the browser tests and the benchmark read: the terminal's cells and the host's state.
    v5page: { terminal: Terminal; view: ScreenView; host: ProgramHost };
  }
}

export {};
