#include "tests/qorart/qorart_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace qorart_test {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileText(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

QorartResult RunQorart(const std::filesystem::path& directory,
                       const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QORART_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(directory, argv);
}

QorartResult RunProgram(const std::filesystem::path& directory, std::vector<std::string> words) {
  char out_template[] = "/tmp/qorart-out-XXXXXX";
  char err_template[] = "/tmp/qorart-err-XXXXXX";
  int out = ::mkstemp(out_template);
  int err = ::mkstemp(err_template);
  QorartResult result;
  if (out < 0 || err < 0) {
    ADD_FAILURE() << "no temporary files for the output";
    return result;
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(120);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ::_exit(122);
  }
  ::close(out);
  ::close(err);
  int status = 0;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << words[0] << " did not end within two minutes";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.output = ReadFileText(out_template);
  result.errors = ReadFileText(err_template);
  ::unlink(out_template);
  ::unlink(err_template);
  return result;
}

}  // namespace qorart_test
