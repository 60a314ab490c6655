#pragma once

#include "script/object.h"

namespace corvane {

/// Base of what the engine can destroy: scene objects, components and assets.
///
/// A destroyed object stays in memory, with its fields, until the end of the frame, whoever still refers to
/// it. So a plain pointer is safe across any callback within a frame; test it with `Alive` afterwards.
/// Whatever is kept from one frame to the next must be a `Ref`.
class EngineObject : public Object {
public:
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    /// Destroys it at the end of the frame.
    void Destroy();
    /// Does nothing when its destruction has already begun.
    virtual void DestroyImmediate();

    std::string ToString() const override;

    /// The frame's last step: carries out `Destroy`, then lets go of everything destroyed.
    static void FinishDestruction();

protected:
    /// Marks it destroyed and keeps it until the end of the frame.
    void Bury();

    /// Called once, at the end of the frame of its destruction, just before its declared fields are reset.
    /// Free resources here, and drop other `Ref`s that could close a cycle. It must not run scripts.
    virtual void ReleaseResources() {}

private:
    std::string name_;
};

}  // namespace corvane
