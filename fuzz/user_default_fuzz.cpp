#include "base/error.h"
#include "fuzz_target.h"
#include "services/user_default.h"

// Settings files are written by earlier runs and may have been damaged or edited since.
CORVANE_FUZZ_TARGET(user_default) {
    using namespace corvane;
    fuzz::EnsureGame();
    const Ref<UserDefault> store = UserDefault::CreateFromContent(std::string(data));
    if (!store) return;
    try {
        store->GetAllKeyValues();
    } catch (const Error&) {
        // A key that appears twice.
    }
    const std::string key = data.size() > 1 ? std::string(data.substr(1, 8)) : "k";
    for (const std::string& probe : {key, std::string("k")}) {
        try {
            store->GetIntegerForKey(probe);
            store->GetDoubleForKey(probe);
            store->SetStringForKey(probe, std::string(data.substr(0, 16)));
            store->DeleteKey(probe);
        } catch (const Error&) {
            // A key or a value that XML cannot carry.
        }
    }
}
