#include "render/fx_curve_animation.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace corvane {
namespace {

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
    Hide = true;
}

bool FXCurveAnimation_Base::Waiting() const {
    return Time::time() < _startTime + DelayTime;
}

bool FXCurveAnimation_Base::UpdateAnimation(float deltaTime) {
    if (Waiting()) return false;
    if (_elapseTime > DurationTime) {
        if (AutoDestory) sceneObject().Destroy();
        return false;
    }
    _elapseTime += deltaTime;
    return true;
}

void FXCurveAnimation_GroupProperty::Awake() {
    for (const auto& renderer : ShareObj) EnableRenderer(renderer, false);
}

void FXCurveAnimation_GroupProperty::Update() {
    if (!Alive(MainMaterial.get())) return;
    for (const auto& renderer : ShareObj) {
        if (Alive(renderer.get())) renderer->SetSharedMaterial(MainMaterial);
    }
}

void FXCurveAnimation_GroupBase::InitAnimation() {
    FXCurveAnimation_Base::InitAnimation();
    property = sceneObject().GetComponent<FXCurveAnimation_GroupProperty>();
    MainMaterial = property ? property->MainMaterial : nullptr;
}

void FXCurveAnimation_AnimationSpriteGroup::InitAnimation() {
    FXCurveAnimation_GroupBase::InitAnimation();
    TilingX = std::max(1, TilingX);
    TilingY = std::max(1, TilingY);
    _nextFrameNum = StartFrame;
    _totalFrameCount = TilingX * TilingY;
    _tilingX = 1.0f / TilingX;
    _tilingY = 1.0f / TilingY;
    _frameTime = DurationTime / _totalFrameCount;
    if (Alive(MainMaterial.get())) {
        MainMaterial->SetMainTextureScale({_tilingX, _tilingY});
        MainMaterial->SetMainTextureOffset(FrameOffset(_nextFrameNum));
    }
}

Vector2 FXCurveAnimation_AnimationSpriteGroup::FrameOffset(int frame) const {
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
        frame = StartFrame;
        _elapseTime = 0;
        _nextFrameNum = frame;
    }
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
    _originalPos = WorldSpace ? transform().position() : transform().localPosition();
    FXCurveAnimation_Base::InitAnimation();
    EnableRenderer(_currentRender, false);
}

bool FXCurveAnimation_Position::UpdateAnimation(float deltaTime) {
    if (Waiting()) return false;
    if (_elapseTime > DurationTime) {
        if (!Repeat) {
            if (AutoDestory) sceneObject().Destroy();
            return false;
        }
        if (WorldSpace) {
            transform().SetPosition(_originalPos);
        } else {
            transform().SetLocalPosition(_originalPos);
        }
        _elapseTime = 0;
        // From the original placement, each repeat moves as the first run did.
        _lastValue = 0;
    }
    if (Hide) {
        EnableRenderer(_currentRender, true);
        Hide = false;
    }
    DurationTime = std::max(DurationTime, 0.01f);
    const float value =
        (DisplacementCurve ? DisplacementCurve->Evaluate(_elapseTime / DurationTime) : 0) * ValueScale;
    const float change = value - _lastValue;
    Transform& place = transform();
    if (WorldSpace) {
        place.SetPosition(place.position() + Toward * change);
    } else {
        place.SetPosition(place.position() + place.rotation() * (Toward * change));
    }
    _lastValue = value;
    _elapseTime += deltaTime;
    return true;
}

void FXCurveAnimation_Rotation::InitAnimation() {
    _currentRender = sceneObject().GetComponent<Renderer>();
    _originalRatation = WorldSpace ? transform().rotation() : transform().localRotation();
    FXCurveAnimation_Base::InitAnimation();
    EnableRenderer(_currentRender, false);
}

bool FXCurveAnimation_Rotation::UpdateAnimation(float deltaTime) {
    if (Waiting()) return false;
    if (_elapseTime > DurationTime) {
        if (!Repeat) {
            if (AutoDestory) sceneObject().Destroy();
            return false;
        }
        if (WorldSpace) {
            transform().SetRotation(_originalRatation);
        } else {
            transform().SetLocalRotation(_originalRatation);
        }
        _elapseTime = 0;
        _lastValue = 0;
    }
    if (Hide) {
        EnableRenderer(_currentRender, true);
        Hide = false;
    }
    DurationTime = std::max(DurationTime, 0.01f);
    const float value =
        (RotationCurve ? RotationCurve->Evaluate(_elapseTime / DurationTime) : 0) * ValueScale;
    const Quaternion turn = AngleAxis(value - _lastValue, Axis);
    Transform& place = transform();
    if (WorldSpace) {
        place.SetRotation(place.rotation() * turn);
    } else {
        place.SetLocalRotation(place.localRotation() * turn);
    }
    _lastValue = value;
    _elapseTime += deltaTime;
    return true;
}

}  // namespace corvane
