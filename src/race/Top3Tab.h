#pragma once
// One row of the race's live standings. The row glides toward its slot placeholder, which the
// container lays out in sibling order; a new place moves the placeholder to that sibling index.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"

class Text;

class Top3Tab : public Component {
public:
    static constexpr float kFollowRate = 5;  // share of the gap closed per second

    std::vector<Asset<Sprite>> backgrounds;  // 0: the player's row, 1: every other row
    Ref<Transform> target;                   // the row's slot placeholder
    Ref<Text> text;
    int no = 0;  // racing number
    std::string riderName;
    std::string key = "<color=black>{0}</color>    {1}";

    int Id() const { return id_; }
    int IndexSibling() const { return indexSibling_; }
    void SetIndexSibling(int index) { indexSibling_ = index; }

    void SetName(int id, int order, int sibling, int no, const std::string& riderName, Transform* targ);
    /// The label for a place (from 1) and a name.
    std::string Label(int order) const;

    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("backgrounds", &Top3Tab::backgrounds),
                          field("target", &Top3Tab::target),
                          field("text", &Top3Tab::text),
                          field("no", &Top3Tab::no),
                          field("riderName", &Top3Tab::riderName),
                          field("key", &Top3Tab::key)};
    }

private:
    /// The label into `out`, which keeps its buffer when the label is unchanged.
    void WriteLabel(std::string& out, int order) const;

    int id_ = 0;
    int indexSibling_ = 0;
};
