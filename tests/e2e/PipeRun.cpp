/*
 * Runs a command to its end with pipes on its standard input and output. The environment and
 * argument arrays are built before the fork, so the child execs with them ready-made. The parent
 * sends the whole script, ends the input, drains the output and only then collects the exit
 * status.
 */
#include "PipeRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"

extern char** environ;

namespace v5::e2e {

PipeRun RunWithInput(const std::vector<std::string>& command, const std::string& script,
                     const std::map<std::string, std::string>& environment,
                     const PipeOptions& options) {
  std::vector<std::string> settings;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string setting = *variable;
    // A name that `environment` also sets is dropped here, so the child does not get it twice.
    if (!environment.contains(setting.substr(0, setting.find('=')))) settings.push_back(setting);
  }
  for (const auto& [name, value] : environment) settings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);
  std::vector<char*> argv = ArgumentsOf(command);

  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
    LimitOpenFiles(options.openFileLimit);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (options.outputClosed) ::close(out[0]);
  [[maybe_unused]] const ssize_t sent = ::write(in[1], script.data(), script.size());
  ::close(in[1]);
  PipeRun run;
  char buffer[4096];
  if (!options.outputClosed) {
    // Ends once no write end is open, which is why the parent closed its own copy of out[1] above.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
    ::close(out[0]);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by SIGKILL (9) gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace v5::e2e
