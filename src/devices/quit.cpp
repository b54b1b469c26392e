/*
 * Deactivates its own object where quitting is unsupported; otherwise Quit passes the request to
 * Application.
 */
#include "devices/quit.h"

#include "platform/app/Application.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"

using namespace platform;

void quit::start() {
  if (!Application::canQuit()) gameObject()->setActive(false);
}

void quit::Quit() { engine().system<Application>()->requestQuit(); }
