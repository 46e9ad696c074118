#pragma once
// A text placed in the 3D world (a countdown digit over the track), drawn facing the way its
// Transform faces. characterSize is world units per font-size unit, so a 10-point text with
// characterSize 0.1 is about one unit high.
#include <string>

#include "platform/Component.h"
#include "platform/ui/Text.h"

class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 0.1f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the text sits at the Transform
    bool richText = true;

    /// Styled runs, as Text gives them.
    std::vector<TextRun> runs() const;

    void OnEnable() override;
    void OnDisable() override;
    /// The enabled world texts of the current world, for the renderer.
    static const std::vector<TextMesh*>& all();

    static constexpr auto fields() {
        return std::tuple{field("text", &TextMesh::text),
                          field("fontSize", &TextMesh::fontSize),
                          field("characterSize", &TextMesh::characterSize),
                          field("color", &TextMesh::color),
                          field("anchor", &TextMesh::anchor),
                          field("richText", &TextMesh::richText)};
    }
};
