/*
 * Sends every failed dictionary write through one replaceable function pointer, shared by the
 * whole process, which starts out as the plain stderr report.
 */
#include "dictionary/write_error_report.h"

#include <cstdio>

#include "pc/process.h"

namespace dictionary {

namespace {

void PlainReport(int io_code, const std::string& file_name) {
  const std::string line = WriteErrorMessage(io_code, file_name) + "\n";
  std::fputs(line.c_str(), stderr);
  pc::Exit(0);
}

WriteErrorReport g_report = PlainReport;

}  // namespace

void SetWriteErrorReport(WriteErrorReport report) { g_report = report ? report : PlainReport; }

std::string WriteErrorMessage(int io_code, const std::string& file_name) {
  return "IO error " + std::to_string(io_code) + " writing file " + file_name;
}

void ReportWriteError(int io_code, const std::string& file_name) {
  g_report(io_code, file_name);
  // Reached when an installed report returns; ending here keeps the noreturn promise.
  pc::Exit(0);
}

}  // namespace dictionary
