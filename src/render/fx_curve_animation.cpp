/*
 * Advances effect animations by elapsed time: a flipbook on a shared material, and moves and turns
 * of a transform along a curve. Start calls the virtual InitAnimation and then UpdateAnimation
 * with 0, and LateUpdate goes on calling UpdateAnimation, so derived classes override those two. A
 * step works from the _elapseTime left by the step before and adds its own frame time at the end.
 * Position and rotation share StepTransformCurve and supply just how to restore and how to apply a
 * change. The flipbook takes its material and renderers from the FXCurveAnimation_GroupProperty on
 * the same object.
 */
#include "render/fx_curve_animation.h"

#include <algorithm>

#include "base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace corvane {
namespace {

// A renderer that is not alive is skipped, so an effect can run on an object that has none to
// show.
void EnableRenderer(Renderer* renderer, bool enabled) {
    if (Alive(renderer)) renderer->SetEnabled(enabled);
}

}  // namespace

void FXCurveAnimation_Base::Start() {
    InitAnimation();
    UpdateAnimation(0);
}

void FXCurveAnimation_Base::LateUpdate() {
    UpdateAnimation(Time::deltaTime());
}

void FXCurveAnimation_Base::InitAnimation() {
    _startTime = Time::time();
    _elapseTime = 0;
    // Armed again so that the first step after the delay shows the renderer.
    Hide = true;
}

bool FXCurveAnimation_Base::Waiting() const {
    // The delay counts from InitAnimation: started at time 10 with a delay of 2, steps do nothing
    // until time 12.
    return Time::time() < _startTime + DelayTime;
}

bool FXCurveAnimation_Base::UpdateAnimation(float deltaTime) {
    if (Waiting()) return false;
    // Tested before the frame time is added: with a duration of 1 and frames of 0.4, steps run at
    // 0, 0.4 and 0.8, and the one that finds 1.2 ends the animation.
    if (_elapseTime > DurationTime) {
        if (AutoDestory) sceneObject().Destroy();
        return false;
    }
    _elapseTime += deltaTime;
    return true;
}

template <class Restart, class Apply>
bool FXCurveAnimation_Base::StepTransformCurve(float deltaTime, bool repeat, const AnimationCurve* curve,
                                               float scale, float& lastValue, Renderer* renderer,
                                               Restart restart, Apply apply) {
    if (Waiting()) return false;
    if (_elapseTime > DurationTime) {
        if (!repeat) {
            if (AutoDestory) sceneObject().Destroy();
            return false;
        }
        restart();
        _elapseTime = 0;
        // From the original placement, each repeat moves as the first run did.
        lastValue = 0;
    }
    // Reached after the delay and end tests, so the renderer stays hidden for the whole delay.
    if (Hide) {
        EnableRenderer(renderer, true);
        Hide = false;
    }
    // Keeps the division below away from zero. The raised value is stored, so a duration of 0
    // becomes 0.01 from here on.
    DurationTime = std::max(DurationTime, 0.01f);
    // Without a curve the value stays 0. With a scale of 10, curve values of 0.2 and then 0.5 give
    // 2 and 5, so the second step applies a change of 3.
    const float value = (curve ? curve->Evaluate(_elapseTime / DurationTime) : 0) * scale;
    apply(value - lastValue);
    lastValue = value;
    _elapseTime += deltaTime;
    return true;
}

void FXCurveAnimation_GroupProperty::Awake() {
    for (const auto& renderer : ShareObj) EnableRenderer(renderer, false);
}

void FXCurveAnimation_GroupProperty::Update() {
    // Assigned on each update, so a renderer added to ShareObj later also gets the material.
    if (!Alive(MainMaterial.get())) return;
    for (const auto& renderer : ShareObj) {
        if (Alive(renderer.get())) renderer->SetSharedMaterial(MainMaterial);
    }
}

void FXCurveAnimation_GroupBase::InitAnimation() {
    FXCurveAnimation_Base::InitAnimation();
    property = sceneObject().GetComponent<FXCurveAnimation_GroupProperty>();
    // Taken once, here: a material put into the property later is not the one this animation
    // drives.
    MainMaterial = property ? property->MainMaterial : nullptr;
}

void FXCurveAnimation_AnimationSpriteGroup::InitAnimation() {
    FXCurveAnimation_GroupBase::InitAnimation();
    // Sides below 1 are raised first, because the divisions here and the remainder in FrameOffset
    // need them positive.
    TilingX = std::max(1, TilingX);
    TilingY = std::max(1, TilingY);
    _nextFrameNum = StartFrame;
    // Sides from scene data may be large enough that their product leaves the range of an int.
    _totalFrameCount = SaturatingCast(double(TilingX) * TilingY);
    _tilingX = 1.0f / TilingX;
    _tilingY = 1.0f / TilingY;
    // The duration covers the whole sheet: 4 x 2 cells in 2 seconds give 0.25 seconds a frame.
    _frameTime = DurationTime / _totalFrameCount;
    if (Alive(MainMaterial.get())) {
        MainMaterial->SetMainTextureScale({_tilingX, _tilingY});
        MainMaterial->SetMainTextureOffset(FrameOffset(_nextFrameNum));
    }
}

Vector2 FXCurveAnimation_AnimationSpriteGroup::FrameOffset(int frame) const {
    // Texture offsets count up from the bottom, so the row is subtracted from 1. On a 4 x 2 sheet,
    // frame 5 is column 1 of row 1, at (0.25, 0), and frame 0 is at (0, 0.5).
    return {_tilingX * float(frame % TilingX), 1 - _tilingY * float(frame / TilingX) - _tilingY};
}

bool FXCurveAnimation_AnimationSpriteGroup::UpdateAnimation(float deltaTime) {
    if (!Alive(MainMaterial.get())) return false;
    if (Waiting()) return false;
    if (property && Hide) {
        for (const auto& renderer : property->ShareObj) EnableRenderer(renderer, true);
        Hide = false;
    }
    int frame = _nextFrameNum;
    if (frame >= _totalFrameCount) {
        if (!Loop) {
            if (AutoDestory) sceneObject().Destroy();
            return false;
        }
        // A loop returns to StartFrame, so cells before it are not played.
        frame = StartFrame;
        _elapseTime = 0;
        _nextFrameNum = frame;
    }
    // Here _elapseTime counts from the last frame change. A step moves on by at most one frame and
    // drops the surplus, so slow frames stretch the playback instead of skipping cells.
    if (_elapseTime > _frameTime) {
        _elapseTime = 0;
        MainMaterial->SetMainTextureOffset(FrameOffset(frame));
        _nextFrameNum += 1;
    }
    _elapseTime += deltaTime;
    return true;
}

void FXCurveAnimation_Position::InitAnimation() {
    _currentRender = sceneObject().GetComponent<Renderer>();
    // Read in the same space in which a repeat restores it.
    _originalPos = WorldSpace ? transform().position() : transform().localPosition();
    FXCurveAnimation_Base::InitAnimation();
    EnableRenderer(_currentRender, false);
}

bool FXCurveAnimation_Position::UpdateAnimation(float deltaTime) {
    return StepTransformCurve(
        deltaTime, Repeat, DisplacementCurve.get(), ValueScale, _lastValue, _currentRender.get(),
        [&] {
            if (WorldSpace) {
                transform().SetPosition(_originalPos);
            } else {
                transform().SetLocalPosition(_originalPos);
            }
        },
        [&](float change) {
            Transform& place = transform();
            if (WorldSpace) {
                place.SetPosition(place.position() + Toward * change);
            } else {
                // The change is added to the world position in both modes; here Toward is first
                // turned by the object's current rotation, so the path follows its facing.
                place.SetPosition(place.position() + place.rotation() * (Toward * change));
            }
        });
}

void FXCurveAnimation_Rotation::InitAnimation() {
    _currentRender = sceneObject().GetComponent<Renderer>();
    _originalRatation = WorldSpace ? transform().rotation() : transform().localRotation();
    FXCurveAnimation_Base::InitAnimation();
    EnableRenderer(_currentRender, false);
}

bool FXCurveAnimation_Rotation::UpdateAnimation(float deltaTime) {
    return StepTransformCurve(
        deltaTime, Repeat, RotationCurve.get(), ValueScale, _lastValue, _currentRender.get(),
        [&] {
            if (WorldSpace) {
                transform().SetRotation(_originalRatation);
            } else {
                transform().SetLocalRotation(_originalRatation);
            }
        },
        [&](float change) {
            // The change is in degrees: with a ValueScale of 360, a curve going from 0.25 to 0.5
            // turns the object by 90.
            const Quaternion turn = AngleAxis(change, Axis);
            Transform& place = transform();
            if (WorldSpace) {
                // Multiplying on the right turns about the object's own Axis in both modes;
                // WorldSpace selects which rotation is read and written.
                place.SetRotation(place.rotation() * turn);
            } else {
                place.SetLocalRotation(place.localRotation() * turn);
            }
        });
}

}  // namespace corvane
