#pragma once

namespace platform { class TypeRegistry; }

/// Registers the controls folder's components with their fields and operations.
void registerControlsTypes(platform::TypeRegistry& types);
