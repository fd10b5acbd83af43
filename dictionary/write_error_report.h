// How a dictionary that cannot be written is reported. The program that owns
// the screen installs its own report; the writer only knows that the report
// does not come back.
#pragma once
#include <string>

namespace dictionary {

// Shows "IO error " code " writing file " name and ends the program. A report
// that returns anyway is followed by pc::Exit(0).
using WriteErrorReport = void (*)(int io_code, const std::string& file_name);

// nullptr puts back the plain report: the line on stderr, then pc::Exit(0).
void SetWriteErrorReport(WriteErrorReport report);

[[noreturn]] void ReportWriteError(int io_code, const std::string& file_name);

// The message text, for reports that show it their own way.
std::string WriteErrorMessage(int io_code, const std::string& file_name);

}  // namespace dictionary
