/*
 * Turns the canvases of an engine into one flat list of draw items, bottom first, and uses that
 * list for drawing, hit testing and working out what the UI covers. Root canvases are sorted,
 * synced and walked depth first, so the last item in the list is the topmost on screen. The
 * pointer stage refreshes the GUI facts and then routes each event against a newly made list. The
 * render stage draws a list made earlier in the same frame by opaqueCover() if there is one, and
 * otherwise makes its own. Font and renderer are created on first need, and a failure is
 * remembered.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace platform {

namespace {

/// Casts through the components' own cast cache.
template <class T>
struct TypeCheck {
  T* operator()(Component* c) const { return c->as<T>(); }
};

struct UiTypeChecks {
  TypeCheck<Canvas> canvas;
  TypeCheck<Graphic> graphic;
  TypeCheck<RectTransform> rect;
};

}  // namespace

struct UiSystem::Impl {
  UiOptions options;
  glm::ivec2 screen{1920, 1080};
  std::vector<PointerSample> pending;
  GuiFacts facts;
  PointerRouter router;
  std::unique_ptr<Font> font;
  // Set after one failed load, so font() neither reads the file nor logs again on later calls.
  bool fontFailed = false;
  std::unique_ptr<UiRenderer> renderer;
  bool rendererFailed = false;
  /// Kept across frames: registered types never change their kind.
  UiTypeChecks types;
  /// This frame's draw list when it was made before the render stage, and the frame it is for.
  std::vector<UiDrawItem> listed;
  // Frame count for which `listed` is valid; -1 marks that no list is waiting. render() resets it,
  // so a list is drawn at most once.
  long long listedFrame = -1;
};

UiSystem::UiSystem(UiOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

UiSystem::~UiSystem() = default;

// Each axis is at least 1, so a minimised window of 0 x 0 pixels becomes 1 x 1.
void UiSystem::setScreenSize(glm::ivec2 pixels) { impl_->screen = glm::max(pixels, glm::ivec2(1)); }

glm::ivec2 UiSystem::screenSize() const { return impl_->screen; }

void UiSystem::setPointers(std::vector<PointerSample> samples) { impl_->pending = std::move(samples); }

const GuiFacts& UiSystem::gui() const { return impl_->facts; }

GuiFacts UiSystem::guiOf(const Engine& engine) {
  const UiSystem* ui = engine.system<UiSystem>();
  return ui ? ui->gui() : GuiFacts{};
}

Vec2 UiSystem::worldToScreenPoint(ObjectRef camera, Vec3 world) const {
  if (Object* cam = camera.get(); cam && projection.worldToScreen) return projection.worldToScreen(*cam, world);
  return Vec2(world);
}

namespace {

struct RootCanvas {
  Canvas* canvas;
  size_t order;
};

/// What one canvas's items share; read once per canvas, not per item.
struct CanvasView {
  UiTypeChecks& types;
  Canvas& canvas;
  Vec2 centre;
  float scale;
  Vec2 toScreen(Vec2 units) const { return centre + units * scale; }
};

// Appends the graphics of `object`, then those of its children in order: a parent lies under its
// children and a later sibling over an earlier one. An inactive object ends the walk for its whole
// subtree, while a disabled graphic skips only itself. `frame` is in canvas units measured from
// the canvas centre.
void collect(Object& object, const UiFrame& frame, const CanvasView& view, std::vector<UiDrawItem>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    auto* g = view.types.graphic(c.get());
    if (!g || !g->enabled()) continue;
    UiDrawItem item;
    item.graphic = g;
    item.canvas = &view.canvas;
    // With a 1920 x 1080 canvas at scale 2, the unit point (10, -20) lands at (960 + 20, 540 - 40)
    // = (980, 500).
    item.screenRect = UiRect{view.toScreen(frame.rect.min), view.toScreen(frame.rect.max)};
    item.color = g->drawColor();
    item.scale = view.scale;
    out.push_back(item);
  }
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Object& child = *t.child(i);
    UiFrame childFrame;
    RectTransform* rect = nullptr;
    for (const auto& c : child.components())
      if ((rect = view.types.rect(c.get()))) break;
    if (rect) {
      childFrame = rect->frameIn(frame);
    } else {
      // Without a RectTransform the child takes its parent's rectangle and pivot, moved by its
      // local x and y, so elements below it still have a frame to be laid out in.
      Vec2 shift(child.transform().localPosition());
      childFrame = UiFrame{UiRect{frame.rect.min + shift, frame.rect.max + shift}, frame.pivot + shift};
    }
    collect(child, childFrame, view, out);
  }
}

// Keeps only canvases that are their own root. The graphics of a nested canvas are reached through
// its root's walk, and listing it here too would draw them twice.
std::vector<RootCanvas> rootCanvases(Engine& engine, UiTypeChecks& types) {
  std::vector<RootCanvas> canvases;
  for (Component* c : engine.active<Canvas>().items())
    if (auto* canvas = types.canvas(c);
        canvas && canvas->isActiveAndEnabled() && Canvas::rootOf(canvas->object()) == canvas)
      canvases.push_back({canvas, canvases.size()});
  // Stable, so canvases with equal sortOrder keep the order in which the engine lists them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const RootCanvas& a, const RootCanvas& b) { return a.canvas->sortOrder < b.canvas->sortOrder; });
  return canvases;
}

}  // namespace

void UiSystem::syncCanvases(Engine& engine) {
  UiTypeChecks& types = impl_->types;
  for (const RootCanvas& rc : rootCanvases(engine, types)) rc.canvas->sync();
}

std::vector<UiDrawItem> UiSystem::drawList(Engine& engine) {
  std::vector<UiDrawItem> items;
  UiTypeChecks& types = impl_->types;
  for (const RootCanvas& rc : rootCanvases(engine, types)) {
    // Must come before the scale and frame are read, since both depend on the layout for the
    // current screen.
    rc.canvas->sync();
    CanvasView view{types, *rc.canvas, rc.canvas->screenSize() * 0.5f, rc.canvas->scaleFactor()};
    collect(rc.canvas->object(), rc.canvas->frame(), view, items);
  }
  return items;
}

namespace {

// Walks from the end because later items are drawn over earlier ones. Graphics that do not catch
// taps let the point through to those below; when nothing catches it, the hit is empty.
PointerRouter::Hit topmost(const std::vector<UiDrawItem>& items, Vec2 p) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->catchesTaps && it->screenRect.contains(p))
      return {it->graphic->gameObject(), it->canvas->eventCamera()};
  return {};
}

}  // namespace

ObjectRef UiSystem::elementAt(Engine& engine, Vec2 screenPixels) { return topmost(drawList(engine), screenPixels).element; }

void UiSystem::pointer(Engine& engine) {
  syncCanvases(engine);
  std::vector<PointerSample> samples = pointerSource ? pointerSource() : impl_->pending;

  // The first sample flagged primary wins, or else the first sample of the list. It stays null
  // when there are none, and then all the facts below turn false.
  const PointerSample* primary = nullptr;
  for (const PointerSample& s : samples)
    if (s.primary) {
      primary = &s;
      break;
    }
  if (!primary && !samples.empty()) primary = &samples.front();
  GuiFacts& facts = impl_->facts;
  facts.pointerDown = primary && primary->pressedThisFrame;
  facts.pointerUp = primary && primary->releasedThisFrame;
  facts.pointerHeld = primary && primary->down;
  // Keeps the last known position when no pointer is present, for example after a finger lifts.
  if (primary) facts.pointerPosition = primary->position;
  // Taken before routing, so it names what was under the press before any hook could move or hide
  // it.
  facts.pressHit = facts.pointerDown ? topmost(drawList(engine), primary->position).element : ObjectRef{};

  // Hooks may move or switch elements: the hit test of each event sees the layout as it is then.
  PointerRouter::HitTest hitTest = [&](Vec2 p) { return topmost(drawList(engine), p); };
  impl_->router.route(engine, samples, hitTest, dragThresholdPixels);

  // Samples from setPointers() are reused next frame: lifted ones go, and the press and release
  // flags are cleared so that each is reported once. A finger pressed in frame 5 is merely held in
  // frame 6. A pointerSource delivers fresh state itself.
  if (!pointerSource) {
    std::erase_if(impl_->pending, [](const PointerSample& s) { return !s.down; });
    for (PointerSample& s : impl_->pending) s.pressedThisFrame = s.releasedThisFrame = false;
  }
}

const Font* UiSystem::font() {
  if (!impl_->font && !impl_->fontFailed) {
    try {
      impl_->font = Font::load(impl_->options.fontPath);
    } catch (const std::exception& e) {
      impl_->fontFailed = true;
      logLine(std::string("labels are not drawn: ") + e.what());
    }
  }
  return impl_->font.get();
}

void UiSystem::render(Engine& engine) {
  std::vector<UiDrawItem> items;
  if (impl_->listedFrame == engine.time().frameCount()) {
    items = std::move(impl_->listed);
  } else {
    // Camera canvases follow their cameras, which moved since the pointer stage.
    syncCanvases(engine);
    if (impl_->options.draw && !impl_->rendererFailed) items = drawList(engine);
  }
  // Dropped even when nothing gets drawn below, so no later frame can pick up an old list.
  impl_->listed.clear();
  impl_->listedFrame = -1;
  if (!rendererReady()) return;
  impl_->renderer->draw(items, Vec2(impl_->screen), font());
}

// A failed construction is final for this UiSystem: later calls return false without trying or
// logging again.
bool UiSystem::rendererReady() {
  if (!impl_->options.draw || impl_->rendererFailed) return false;
  if (impl_->renderer) return true;
  try {
    impl_->renderer = std::make_unique<UiRenderer>();
  } catch (const std::exception& e) {
    impl_->rendererFailed = true;
    logLine(std::string("the screen UI is not drawn: ") + e.what());
  }
  return impl_->renderer != nullptr;
}

std::vector<PixelRect> UiSystem::opaqueCover(Engine& engine, glm::ivec2 framebufferPixels) {
  // Nothing covers the scene when the UI will not be drawn, nor when its pixels are not the
  // framebuffer's.
  if (framebufferPixels != impl_->screen || !rendererReady()) return {};
  syncCanvases(engine);
  // The items hold plain pointers to graphics and canvases, which therefore have to stay alive
  // until render() of this frame has drawn them.
  impl_->listed = drawList(engine);
  impl_->listedFrame = engine.time().frameCount();
  std::vector<PixelRect> cover;
  for (const UiDrawItem& item : impl_->listed)
    if (const PixelRect r = UiRenderer::opaquePixels(item); !r.empty()) cover.push_back(r);
  return cover;
}

// Does not count as a failure: with drawing on, the next render() or opaqueCover() may build a new
// renderer, which again needs a current context.
void UiSystem::releaseGraphics() { impl_->renderer.reset(); }

}  // namespace platform
