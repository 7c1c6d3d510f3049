// The linter's rules for the page's scripts, the server, the benchmark and the browser tests
// (scripts/check-web). ESLint and its recommended rules come from the npm folder that
// V5_WEB_NPM names (build/web-npm), as web/package-lock.json pins them.
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const npmDir = process.env.V5_WEB_NPM;
if (!npmDir) throw new Error('V5_WEB_NPM is not set (scripts/check-web sets it)');
const fromNpm = createRequire(path.join(npmDir, 'node_modules', '/'));
const { default: js } = await import(pathToFileURL(fromNpm.resolve('@eslint/js')).href);

export default [
  js.configs.recommended,
  {
    files: ['**/*.js', '**/*.mjs'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // tsc, which checks every file with the browser's or Node's names, finds undefined ones.
      'no-undef': 'off',
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-shadow': 'error',
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      'no-console': 'off',
    },
  },
];
