#pragma once

namespace platform { class TypeRegistry; }

/// Registers the overlay folder's components with their fields and operations.
void registerOverlayTypes(platform::TypeRegistry& types);
