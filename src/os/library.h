#pragma once

#include <cstdint>
#include <string>

namespace corvane::os {

/// A loaded library. 0 is none.
using ModuleHandle = uintptr_t;

/// Loads a library by its own name, which the system looks up in its usual places, or by its path. 0 when
/// it cannot be loaded; `LastError` then says `kModuleNotFound`.
ModuleHandle LoadLibrary(const std::string& name);
/// A library that is loaded already, found by its path or its own name (on Linux, its soname); 0 when none
/// is. It keeps no extra reference.
ModuleHandle GetModuleHandle(const std::string& name);
/// An export of a library that this layer handed out; null, with `LastError` set, for an unknown handle
/// or a missing export.
void* GetProcAddress(ModuleHandle module, const std::string& name);
/// Drops a reference that `LoadLibrary` gave; false for a handle that holds none.
bool FreeLibrary(ModuleHandle module);

}  // namespace corvane::os
