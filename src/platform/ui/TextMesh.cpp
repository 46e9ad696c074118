/*
 * Registers TextMesh by name, parses its text into styled runs afresh on every call, and lists the
 * component among the world's enabled texts from OnEnable until OnDisable.
 */
#include "platform/ui/TextMesh.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<TextMesh>("TextMesh");
}

std::vector<TextRun> TextMesh::runs() const {
    TextRun base;
    base.size = float(fontSize);
    base.color = color;
    if (richText) return RichText::Parse(text, base);
    // Empty plain text gives no run at all.
    if (text.empty()) return {};
    base.text = text;
    return {base};
}

void TextMesh::OnEnable() { EnabledComponents::Enable(this); }

void TextMesh::OnDisable() { EnabledComponents::Disable(this); }

const std::vector<TextMesh*>& TextMesh::all() { return EnabledComponents::InCurrentWorld<TextMesh>(); }
