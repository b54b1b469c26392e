#pragma once

namespace platform { class TypeRegistry; }

/// Registers every game component type with the engine's registry.
void registerGameTypes(platform::TypeRegistry& types);
