// The merge of the old dictionary with the sorted word list into the new
// dictionary, with its progress lines and chain statistics.
#pragma once

namespace maintenance {

void MergeDictionaries();

}  // namespace maintenance
