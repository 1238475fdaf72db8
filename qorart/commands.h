#pragma once
// The commands of qorart, each given the words after its name; each returns the exit code.
//
// Exit codes: 0 all done; 1 some file could not be read, rendered or written (each said on
// standard error, the rest of the batch done); 2 a command line that cannot be used.

#include <string>
#include <vector>

namespace qorart {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int CatalogueCommand(const std::vector<std::string>& args);
// Exit 0 when DOS shows every file as meant, 1 when one differs or could not be read.
int CheckCommand(const std::vector<std::string>& args);
int InfoCommand(const std::vector<std::string>& args);
int RenderCommand(const std::vector<std::string>& args);

// "qorart: <message>" on standard error, then the hint to --help; returns kExitUsage.
int UsageError(const std::string& message);

}  // namespace qorart
