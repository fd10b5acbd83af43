// With QVDICT_PLAIN_PATHS set (to anything) in its environment, qvdict
// takes the general path everywhere it has a faster one: every character
// decoded, whole files at once, one thread. Its answers and files are the
// same either way; the tests compare the two.
#pragma once

namespace dictionary_tool {

bool PlainPaths();

}  // namespace dictionary_tool
