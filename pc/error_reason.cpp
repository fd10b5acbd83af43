#include "pc/error_reason.h"

#include <cerrno>
#include <cstring>

namespace pc {

std::string ErrorReason(int code) {
  if (code == 0) return {};
  // A lock that is not granted at once: the system's words ("Resource
  // temporarily unavailable") would not tell the user what to do.
  if (code == EWOULDBLOCK) return "in use by another run";
  return std::strerror(code);
}

}  // namespace pc
