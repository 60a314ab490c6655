#include "os/library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "base/files.h"
#include "os/window_system.h"

namespace corvane::os {
namespace {

// The handles that this layer gave out, with the references that `LoadLibrary` took on each. Any other
// number would reach the dynamic loader unchecked.
std::mutex modulesMutex;
std::map<ModuleHandle, int> modules;

// The loader opens a name with a slash as the path it is, and the open of a pipe with no writer never
// returns: only a regular file there can be a library.
bool Loadable(const std::string& name) {
    return !name.empty() && (name.find('/') == std::string::npos || IsRegularFile(name));
}

}  // namespace

ModuleHandle LoadLibrary(const std::string& name) {
    void* library = Loadable(name) ? dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!library) {
        SetLastError(kModuleNotFound);
        return 0;
    }
    const std::lock_guard lock(modulesMutex);
    const auto handle = reinterpret_cast<ModuleHandle>(library);
    ++modules[handle];
    return handle;
}

ModuleHandle GetModuleHandle(const std::string& name) {
    void* library = Loadable(name) ? dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (!library) {
        SetLastError(kModuleNotFound);
        return 0;
    }
    dlclose(library);
    const std::lock_guard lock(modulesMutex);
    const auto handle = reinterpret_cast<ModuleHandle>(library);
    modules.try_emplace(handle, 0);
    return handle;
}

void* GetProcAddress(ModuleHandle module, const std::string& name) {
    {
        const std::lock_guard lock(modulesMutex);
        if (!modules.contains(module)) {
            SetLastError(kInvalidHandle);
            return nullptr;
        }
    }
    void* address = dlsym(reinterpret_cast<void*>(module), name.c_str());
    if (!address) SetLastError(kProcedureNotFound);
    return address;
}

bool FreeLibrary(ModuleHandle module) {
    const std::lock_guard lock(modulesMutex);
    const auto found = modules.find(module);
    if (found == modules.end() || found->second == 0) {
        SetLastError(kInvalidHandle);
        return false;
    }
    // Once the last reference has gone the library may be unloaded, and the handle means nothing.
    if (--found->second == 0) modules.erase(found);
    return dlclose(reinterpret_cast<void*>(module)) == 0;
}

}  // namespace corvane::os
