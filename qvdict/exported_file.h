// A file qvdict makes for another program (an export): written beside the
// name under a temporary one, synced, and renamed into place whole, so that
// a failure leaves the earlier version as it was.
#pragma once
#include <string>
#include <string_view>

namespace dictionary_tool {

// 0 or the error number; on an error nothing but the earlier file is there.
int WriteExportedFile(const std::string& path, std::string_view bytes);

}  // namespace dictionary_tool
