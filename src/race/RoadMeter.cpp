/*
 * Marks a distance along the spline with a sphere that is made on the first frame that needs it
 * and moved on every later one. OnEnable measures the spline, and Update depends on that figure.
 */
#include "race/RoadMeter.h"

#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/spline/BezierSpline.h"

namespace {
const bool registered = RegisterComponent<RoadMeter>("RoadMeter");
constexpr float kMarkerSize = 0.6f;  // metres across
}  // namespace

void RoadMeter::OnEnable() {
    if (BezierSpline* s = spline.get()) roadlength = s->Length();
}

void RoadMeter::Update() {
    const BezierSpline* s = spline.get();
    // A roadlength of 0 means nothing has been measured, and it would also be the divisor below.
    if (!App::devMode() || !s || roadlength <= 0) return;
    if (!marker) {
        GameObject* m = GameObject::Create("RoadMeterMarker");
        m->layer = Layers::IgnoreRaycast;
        m->transform()->SetParent(transform(), false);
        m->transform()->SetLocalScale(Vector3(kMarkerSize));
        auto* filter = m->AddComponent<MeshFilter>();
        filter->meshName = "Sphere";
        filter->mesh = Primitives::Get("Sphere");
        m->AddComponent<MeshRenderer>()->SetMaterial("Marker");
        marker = m;
    }
    // GetPoint takes a share of the spline: 150 m along a 600 m spline is 0.25.
    marker->transform()->SetPosition(s->GetPoint(length / roadlength));
}
