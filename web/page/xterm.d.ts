// The terminal widget, which the page's folder holds as xterm.js (web/CMakeLists.txt copies it
// there from the npm package).
export * from '@xterm/xterm';
