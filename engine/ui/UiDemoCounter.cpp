/*
 * Counts calls and shows the total in an optional label: Add raises the count first, so counting
 * goes on without one.
 */
#include "engine/ui/UiDemoCounter.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"

namespace ke {

void UiDemoCounter::Reflect() {
  Registry::Class<UiDemoCounter, Component>("UiDemoCounter")
      .Field("label", &UiDemoCounter::label)
      .Field("count", &UiDemoCounter::count)
      .Field("format", &UiDemoCounter::format)
      .Method("Increment", &UiDemoCounter::Increment)
      .Method("Add", &UiDemoCounter::Add);
}

void UiDemoCounter::Add(int n) {
  count += n;
  Text* t = label.get();
  if (!t) return;
  std::string s = format;
  const size_t at = s.find("{}");
  const std::string num = std::to_string(count);
  // A format without {} gets the number at its end: "Clicks " with count 3 gives "Clicks 3".
  if (at == std::string::npos)
    s += num;
  else
    s.replace(at, 2, num);
  t->text = s;
}

}  // namespace ke
