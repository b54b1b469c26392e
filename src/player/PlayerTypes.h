#pragma once

namespace platform { class TypeRegistry; }

/// Registers the player folder's components with their fields and operations.
void registerPlayerTypes(platform::TypeRegistry& types);
