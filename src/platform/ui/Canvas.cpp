/*
 * Answers hierarchy questions for a canvas by walking up its parents, and enters or leaves the
 * UISystem as the canvas is enabled and disabled. A nested canvas takes its scale from the
 * outermost one.
 */
#include "platform/ui/Canvas.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UISystem.h"

namespace {
const bool registered = RegisterComponent<Canvas>("Canvas");
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

// Walks to the top without stopping, so the last canvas found is the outermost.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    const CanvasScaler* s = root->GetComponent<CanvasScaler>();
    float f = s ? s->CurrentScale() : 1.0f;
    return f > 0 ? f : 1.0f;
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // A canvas above exists here, or isRootCanvas would have returned true. Under an overriding
    // canvas of order 7 a plain child gets 7, whatever the root has.
    return transform()->parent()->gameObject()->GetComponentInParent<Canvas>()->effectiveSortingOrder();
}

void Canvas::ForceUpdateCanvases() {
    if (UISystem* ui = UISystem::Find()) ui->RunLayout();
}

void Canvas::Awake() {
    // The canvas rectangle is what places it on the screen.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    UISystem::Get();
}

void Canvas::OnEnable() {
    if (UISystem* ui = UISystem::Get()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Find()) ui->RemoveCanvas(this);
}
