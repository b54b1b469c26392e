#pragma once

namespace platform { class TypeRegistry; }

/// Registers the state folder's components with their fields and operations.
void registerStateTypes(platform::TypeRegistry& types);
