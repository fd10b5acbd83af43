// The words for an error number, for the messages that show the number: the
// one place that turns error numbers into text.
#pragma once
#include <string>

namespace pc {

// The system's reason for the error number ("No such file or directory");
// 11, a lock another run holds, reads "in use by another run"; empty for 0.
std::string ErrorReason(int code);

}  // namespace pc
