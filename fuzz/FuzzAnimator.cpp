// Animator controller files, read as the loader reads them.
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

// Text that is not JSON ends the input early. What ReadJson makes of the rest goes unchecked, as
// refusing it is a valid outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json doc;
  std::string err;
  if (!ke::ParseJsonText(fuzz::Text(data, size), "fuzz.json", doc, err)) return 0;
  ke::AnimatorController controller;
  controller.ReadJson(doc, err);
  return 0;
}
