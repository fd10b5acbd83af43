/*
 * Holds the one set of work files and the sorted list that the sort's phases share, and returns
 * them to their empty state between uses.
 */
#include "maintenance/work_files.h"

namespace maintenance {
namespace {

std::array<WorkFile, kWorkFileCount> work_files;
int in_use = 0;
SortedList sorted_list;

}  // namespace

std::string WorkFileName(int index) { return "$$SORT$$." + std::to_string(index); }

std::array<WorkFile, kWorkFileCount>& WorkFiles() { return work_files; }
int WorkFilesInUse() { return in_use; }
void SetWorkFilesInUse(int count) { in_use = count; }
SortedList& TheSortedList() { return sorted_list; }

void ResetWorkFiles() {
  for (WorkFile& w : work_files) {
    // The writer goes before its file, to which it holds a reference; its destructor flushes
    // nothing, so waiting bytes are dropped.
    w.writer.reset();
    w.file.Close();
    w = WorkFile{};
  }
  in_use = 0;
  sorted_list.writer.reset();
  sorted_list.file.Close();
}

}  // namespace maintenance
