#pragma once

namespace platform { class TypeRegistry; }

/// Registers the menu folder's components with their fields and operations.
void registerMenuTypes(platform::TypeRegistry& types);
