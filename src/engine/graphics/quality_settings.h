#pragma once

namespace corvane {

/// Settings that trade quality against speed.
class QualitySettings {
public:
    /// Screen refreshes to wait for between frames: 0 (do not wait), 1 or 2.
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace corvane
