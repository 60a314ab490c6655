#pragma once

#include "base/text.h"

namespace corvane {

/// A module loader that reads scripts from the bundles: "Assets.a.b" is the text asset "Assets/a/b.lua.txt",
/// whose bytes are run as they are, under the module's own name. The file loader is the one installed; a
/// script may add this one.
///
/// A module that no bundle holds is logged; one named "Assets..." then ends the `require` with an error.
OptionalString AssetBundleLuaLoader(std::string& filepath);

}  // namespace corvane
