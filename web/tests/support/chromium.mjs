// @ts-check
// Debian's Chromium (or the one on PATH, or CHROMIUM), headless, driven by Playwright from the
// npm packages that `make web` installs; no browser is downloaded.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

// Without these, Chromium keeps trying to reach the network, which is closed here.
const kQuietFlags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

/**
 * @param {string} npmDir the folder whose node_modules holds playwright-core
 * @returns {Promise<import('playwright-core').Browser>}
 */
export async function launchChromium(npmDir) {
  /** @type {typeof import('playwright-core')} */
  const { chromium } = createRequire(path.join(npmDir, 'node_modules', '/'))('playwright-core');
  return chromium.launch({
    executablePath: chromiumPath(),
    args: kQuietFlags,
    // Chromium refuses to start as root with its sandbox; everyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    headless: true,
  });
}
