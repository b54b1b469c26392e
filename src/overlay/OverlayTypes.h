#pragma once

namespace platform { class TypeRegistry; }

/// Registers the overlay folder's components: PlayerUI, Ads, WatchVideo, SwitchLook, Shortcut, ShortcutKeys.
void registerOverlayTypes(platform::TypeRegistry& types);
