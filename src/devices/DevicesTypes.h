#pragma once

namespace platform { class TypeRegistry; }

/// Registers the devices folder's components with their fields and operations.
void registerDevicesTypes(platform::TypeRegistry& types);
