// What the browser tests and the benchmark put on the page's window to read it.
declare global {
  interface Window {
    // How many inputs the terminal has sent (support/browser.mjs).
    v5inputs: number;
    // What reached the program's input, from the widget or the key bar (touch.test.mjs).
    v5sent: string[];
    // The sizes of the files the page has read, in bytes (v5save-panel.test.mjs).
    v5reads: number[];
    // The benchmark's marks, in milliseconds of performance.now() (bench/bench.mjs).
    v5bench: {
      pictureAt: number | null;
      keyAt: number | null;
      parsed: number[];
      painted: number[];
    };
  }
}

export {};
