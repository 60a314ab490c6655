#pragma once

#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/graphics/renderer.h"

namespace corvane {

/// An effect's own animation: it waits `DelayTime`, runs for `DurationTime` and then, with `AutoDestory`,
/// destroys its object. At start it initialises and takes a step of 0; every late frame it steps by the
/// frame time.
class FXCurveAnimation_Base : public SceneComponent {
public:
    float DurationTime = 1;
    float DelayTime = 0;
    bool AutoDestory = false;

    virtual void InitAnimation();
    /// True while the animation ran this frame.
    virtual bool UpdateAnimation(float deltaTime);
    virtual void Clear() {}

    void Start() override;
    void OnDisable() override { Clear(); }

protected:
    bool Waiting() const;
    /// One step of an animation that drives its transform by a curve over `DurationTime`: it waits out
    /// the delay, then at the end stops or, with `repeat`, calls `restart` and runs again; its first
    /// step shows `renderer`. `apply` takes the change of the scaled curve since `lastValue`.
    template <class Restart, class Apply>
    bool StepTransformCurve(float deltaTime, bool repeat, const AnimationCurve* curve, float scale,
                            float& lastValue, Renderer* renderer, Restart restart, Apply apply);

    float _elapseTime = 0;
    float _startTime = 0;
    bool Hide = true;

private:
    void LateUpdate() override;
};

/// Renderers that share one material, which a group animation drives.
class FXCurveAnimation_GroupProperty : public SceneComponent {
public:
    std::vector<Ref<Renderer>> ShareObj;
    Ref<Material> MainMaterial;

    void Awake() override;

private:
    void Update() override;
};

class FXCurveAnimation_GroupBase : public FXCurveAnimation_Base {
public:
    Ref<FXCurveAnimation_GroupProperty> property;

    void InitAnimation() override;

protected:
    Ref<Material> MainMaterial;
};

/// A sprite-sheet flipbook on the group's shared material: frames run left to right, then top to bottom,
/// from the top-left cell.
class FXCurveAnimation_AnimationSpriteGroup : public FXCurveAnimation_GroupBase {
public:
    int TilingX = 1;
    int TilingY = 1;
    int StartFrame = 0;
    bool Loop = false;

    void InitAnimation() override;
    bool UpdateAnimation(float deltaTime) override;
    /// The main texture offset of frame `frame`.
    Vector2 FrameOffset(int frame) const;

private:
    float _tilingX = 1, _tilingY = 1;
    int _nextFrameNum = 0;
    int _totalFrameCount = 1;
    float _frameTime = 1;
};

/// Moves its object by the change of a curve along `Toward`, so that other code may move it meanwhile.
class FXCurveAnimation_Position : public FXCurveAnimation_Base {
public:
    Ref<AnimationCurve> DisplacementCurve = New<AnimationCurve>();
    Vector3 Toward{-1, 0, 0};
    bool WorldSpace = true;
    float ValueScale = 1;
    bool Repeat = false;

    void InitAnimation() override;
    bool UpdateAnimation(float deltaTime) override;

private:
    float _lastValue = 0;
    Ref<Renderer> _currentRender;
    Vector3 _originalPos{};
};

/// Turns its object by the change of a curve, in degrees about `Axis` of its own.
class FXCurveAnimation_Rotation : public FXCurveAnimation_Base {
public:
    Ref<AnimationCurve> RotationCurve = New<AnimationCurve>();
    Vector3 Axis{0, 1, 0};
    bool WorldSpace = true;
    float ValueScale = 360;
    bool Repeat = false;

    void InitAnimation() override;
    bool UpdateAnimation(float deltaTime) override;

private:
    float _lastValue = 0;
    Ref<Renderer> _currentRender;
    Quaternion _originalRatation = kNoRotation;
};

}  // namespace corvane
