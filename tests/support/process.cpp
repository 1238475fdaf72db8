#include "tests/support/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "tests/support/files.h"

extern char** environ;

namespace qor_test {

namespace {

std::string NameOf(const std::string& setting) {
  return setting.substr(0, setting.find('='));
}

std::vector<std::string> Environment(const ProcessRequest& request) {
  std::vector<std::string> environment;
  if (!request.only_these_settings) {
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = NameOf(entry);
      bool dropped = false;
      for (const std::string& s : request.set) dropped = dropped || NameOf(s) == name;
      for (const std::string& u : request.unset) dropped = dropped || u == name;
      if (!dropped) environment.push_back(entry);
    }
  }
  environment.insert(environment.end(), request.set.begin(), request.set.end());
  return environment;
}

// A temporary file for one of the child's outputs, removed as soon as it is open: the child
// writes through the descriptor and the parent reads it back through /proc/self/fd.
int OutputFile() {
  char path[] = "/tmp/qor-test-output-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd >= 0) ::unlink(path);
  return fd;
}

std::string ReadBack(int fd) {
  const std::string bytes = ReadFile("/proc/self/fd/" + std::to_string(fd));
  ::close(fd);
  return bytes;
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request) {
  ProcessResult result;
  const int out = OutputFile();
  const int err = OutputFile();
  if (out < 0 || err < 0) {
    ADD_FAILURE() << "no temporary files for the output: " << std::strerror(errno);
    return result;
  }
  std::vector<std::string> words{request.program.filename().string()};
  words.insert(words.end(), request.args.begin(), request.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings = Environment(request);
  std::vector<char*> envp;
  for (std::string& s : settings) envp.push_back(s.data());
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    if (!request.directory.empty() && ::chdir(request.directory.c_str()) != 0) ::_exit(120);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (request.file_size_limit) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      const rlimit limit{*request.file_size_limit, *request.file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(request.program.c_str(), argv.data(), envp.data());
    ::_exit(122);
  }
  if (child < 0) {
    ADD_FAILURE() << "cannot start " << request.program << ": " << std::strerror(errno);
    ::close(out);
    ::close(err);
    return result;
  }
  const auto give_up = std::chrono::steady_clock::now() + request.deadline;
  for (;;) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << request.program.filename() << " did not end within "
                    << request.deadline.count() << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.out = ReadBack(out);
  result.err = ReadBack(err);
  return result;
}

}  // namespace qor_test
