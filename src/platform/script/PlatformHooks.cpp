#include "platform/script/PlatformHooks.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/script/ScriptVocabulary.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

UiClickTarget refused(std::string why) { return {std::nullopt, std::move(why)}; }

/// A stick's output reaches 1 this far from its centre, as a fraction of its base's width.
constexpr float kStickReachOfWidth = 0.4f;

/// The first live, enabled component of a registered type (or a type derived from it) whose
/// object is active.
Component* firstOfType(Engine& engine, const std::string& typeName) {
  if (typeName.empty()) return nullptr;
  for (Component* c : engine.components())
    if (c->typeInfo() && c->typeInfo()->isA(typeName) && c->isActiveAndEnabled()) return c;
  return nullptr;
}

/// The on-screen rectangle of a component's object, or of the object a field of it names.
RectTransform* rectOf(Component& c, const std::string& field) {
  if (field.empty()) return c.object().getComponent<RectTransform>().get();
  const FieldInfo* info = c.typeInfo()->field(field);
  if (!info) return nullptr;
  Value v = info->get(c);
  const ObjectRef* target = v.as<ObjectRef>();
  return target && *target ? (*target)->getComponent<RectTransform>().get() : nullptr;
}

// The game's control components are named by the vocabulary: the console drives them as a finger
// would, through the screen, so it needs only where they are.
std::optional<StickArea> moveStickArea(Engine& engine, const ScriptVocabulary& words) {
  UiSystem* ui = engine.system<UiSystem>();
  Component* stick = firstOfType(engine, words.moveStickType);
  if (!ui || !stick) return std::nullopt;
  RectTransform* base = rectOf(*stick, words.moveStickBaseField);
  if (!base || !base->canvas()) return std::nullopt;
  ui->syncCanvases(engine);
  const UiRect r = base->screenRect();
  if (r.size().x <= 0) return std::nullopt;
  // The stick measures from its base's pivot.
  return StickArea{r.min + base->pivot() * r.size(), r.size().x * kStickReachOfWidth};
}

/// A point of the look area that takes a press itself: its centre unless something covers it,
/// else the uncovered point of a grid over it nearest the centre.
std::optional<glm::vec2> lookAreaStart(Engine& engine, const ScriptVocabulary& words) {
  UiSystem* ui = engine.system<UiSystem>();
  Component* area = firstOfType(engine, words.lookAreaType);
  if (!ui || !area) return std::nullopt;
  RectTransform* rect = rectOf(*area, "");
  if (!rect || !rect->canvas()) return std::nullopt;
  ui->syncCanvases(engine);
  const UiRect r = rect->screenRect();
  const glm::ivec2 screen = ui->screenSize();
  constexpr int kSteps = 8;
  std::optional<glm::vec2> best;
  float bestDistance = 0;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      const Vec2 p = r.min + r.size() * Vec2(0.05f + 0.9f * float(i) / kSteps, 0.05f + 0.9f * float(j) / kSteps);
      if (p.x < 0 || p.y < 0 || p.x >= float(screen.x) || p.y >= float(screen.y)) continue;
      ObjectRef top = ui->elementAt(engine, p);
      if (!top || pointerHandlerFor(top, kPointerDown) != area->gameObject()) continue;
      const float d = glm::length(p - r.center());
      if (!best || d < bestDistance) best = p, bestDistance = d;
    }
  return best;
}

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
  hooks.moveStick = moveStickArea;
  hooks.lookStart = lookAreaStart;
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
