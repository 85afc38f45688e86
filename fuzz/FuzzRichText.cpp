// Rich text: any string parses into runs whose text, joined, is the string
// without its tags; a Text component gives the same.
#include <cstdlib>

#include "engine/ui/Text.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string s(fuzz::Text(data, size));
  std::string joined;
  for (const ke::TextRun& r : ke::Text::ParseRichText(s, ke::Color::white(), 14, false, false)) joined += r.text;
  if (joined != ke::Text::StripTags(s)) std::abort();
  ke::Text text;
  text.text = s;
  if (text.plainText() != joined) std::abort();
  return 0;
}
