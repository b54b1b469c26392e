#include "platform/script/PlatformHooks.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

bool within(const Object& o, const Object& ancestor) {
  for (const Object* p = &o; p; p = p->transform().parent().get())
    if (p == &ancestor) return true;
  return false;
}

UiClickTarget refused(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

UiClickTarget uiClickTarget(Engine& engine, Object& element) {
  UiSystem* ui = engine.system<UiSystem>();
  if (!ui) return refused("there is no screen UI in this run");
  if (!element.activeInHierarchy()) return refused("it is inactive");
  auto rect = element.getComponent<RectTransform>();
  if (!rect) return refused("it is no UI element (no RectTransform)");
  if (!rect->canvas()) return refused("it is on no canvas");
  if (auto button = element.getComponent<Button>(); button && (!button->interactable() || !button->enabled()))
    return refused("it is not interactable");
  if (auto slider = element.getComponent<Slider>(); slider && (!slider->interactable || !slider->enabled()))
    return refused("it is not interactable");
  ui->syncCanvases(engine);
  Vec2 centre = rect->screenRect().center();
  glm::ivec2 screen = ui->screenSize();
  if (centre.x < 0 || centre.y < 0 || centre.x >= float(screen.x) || centre.y >= float(screen.y))
    return refused("it is off screen");
  ObjectRef top = ui->elementAt(engine, centre);
  if (!top) return refused("nothing there catches taps");
  // A press on a child (a button's label) reaches the element; one on the element's parent (a
  // label that lets taps through to its button) is the click a player would make there.
  if (!within(*top, element) && !within(element, *top)) return refused("it is covered by " + Engine::pathOf(*top));
  return {centre, ""};
}

ScriptHooks platformHooks() {
  ScriptHooks hooks;
  hooks.worldToScreen = [](Engine& engine, glm::vec3 world) -> std::optional<glm::vec3> {
    Ref<Camera> camera = Camera::main(engine);
    if (!camera) return std::nullopt;
    return camera->worldToScreenPoint(world);
  };
  hooks.uiClickPoint = uiClickTarget;
  hooks.screenshot = [](Engine& engine, const std::filesystem::path& file) -> std::string {
    RenderSystem* renderer = engine.system<RenderSystem>();
    if (!renderer) return "nothing renders in this run";
    renderer->requestScreenshot(file);
    return "";
  };
  hooks.screenshotResult = [](Engine& engine) -> std::string {
    RenderSystem* renderer = engine.system<RenderSystem>();
    return renderer ? renderer->lastScreenshotError() : "nothing renders in this run";
  };
  hooks.screenSizeChanged = [](Engine& engine, glm::ivec2 size) {
    if (UiSystem* ui = engine.system<UiSystem>()) ui->setScreenSize(size);
  };
  return hooks;
}

}  // namespace platform
