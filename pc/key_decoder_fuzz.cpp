// Any bytes at all from a terminal or a pipe: the decoder never crashes or
// hangs, every event it gives is a well-formed keystroke or the Scroll Lock
// event, and how the bytes are split into reads does not change the keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pc/key_decoder.h"

namespace {

void Check(const pc::KeyEvent& e) {
  if (e.kind == pc::KeyEvent::Kind::kScrollLock) {
    if (e.code != 0 || e.scan != 0) std::abort();
  } else if (e.kind == pc::KeyEvent::Kind::kKeystroke) {
    if (e.code == 0 && e.scan == 0) std::abort();  // an extended key has a scan code
    if (e.code != 0 && e.scan != 0) std::abort();
  } else {
    std::abort();  // the decoder never invents the end of the input or an empty wait
  }
}

std::vector<pc::KeyEvent> Drain(pc::KeyDecoder& decoder, std::vector<pc::KeyEvent>& into) {
  while (auto e = decoder.Next()) {
    Check(*e);
    into.push_back(*e);
  }
  return into;
}

bool Same(const std::vector<pc::KeyEvent>& a, const std::vector<pc::KeyEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].code != b[i].code || a[i].scan != b[i].scan) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<pc::KeyEvent> whole;
  {
    pc::KeyDecoder decoder;
    decoder.Feed(data, size);
    Drain(decoder, whole);
    decoder.Settle();
    Drain(decoder, whole);
    if (decoder.Pending()) std::abort();
  }
  if (whole.size() > size) std::abort();  // never more keys than bytes

  std::vector<pc::KeyEvent> piecewise;
  {
    pc::KeyDecoder decoder;
    for (std::size_t i = 0; i < size; ++i) {
      decoder.Feed(data + i, 1);
      Drain(decoder, piecewise);
    }
    decoder.Settle();
    Drain(decoder, piecewise);
  }
  if (!Same(whole, piecewise)) std::abort();

  // Pauses at arbitrary places: whatever comes must still be well-formed.
  {
    pc::KeyDecoder decoder;
    std::vector<pc::KeyEvent> events;
    std::size_t i = 0;
    while (i < size) {
      const std::size_t chunk = 1 + data[i] % 7;
      const std::size_t n = chunk < size - i ? chunk : size - i;
      decoder.Feed(data + i, n);
      i += n;
      Drain(decoder, events);
      if (data[i - 1] & 1) decoder.Settle();
      Drain(decoder, events);
    }
  }
  return 0;
}
