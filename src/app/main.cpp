#include "platform/log/Log.h"

int main() {
  platform::logLine("52 Doors");
  return 0;
}
