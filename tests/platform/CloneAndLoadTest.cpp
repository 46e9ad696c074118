/*
 * Builds objects from JSON text with SceneFileLoader, activates them in the fixture's engine, and
 * checks what loading and Instantiate make of the fields that Linker declares. One shared scene
 * holds references into its own hierarchy, to another root and to a component, so the same data
 * shows how paths resolve on load and how references are redirected in a copy. Linker has to be
 * registered under its name before a scene that mentions it is built. The tests with bad input
 * capture the log and check that defaults or an empty result remain.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "platform/detail/SceneFileLoader.h"

namespace {
// A plain record rather than a component, so that a vector of described structs can be loaded as
// one field of Linker.
struct Gear {
    float ratio = 1;
    int top = 0;
    static constexpr auto fields() {
        return std::tuple{field("ratio", &Gear::ratio), field("top", &Gear::top)};
    }
};

class Linker : public Component {
public:
    Ref<Transform> inside;    // points into the same hierarchy
    Ref<GameObject> outside;  // points elsewhere
    Ref<Linker> peer;         // a component in the hierarchy
    std::vector<Ref<Transform>> list;
    std::vector<Gear> gears;
    float speed = 3;
    UIEvent onHit;
    // Left out of fields(), so it is not scene data; it counts the calls this one instance
    // received.
    int hits = 0;
    void Hit() { ++hits; }
    static constexpr auto fields() {
        return std::tuple{field("inside", &Linker::inside), field("outside", &Linker::outside),
                          field("peer", &Linker::peer),     field("list", &Linker::list),
                          field("gears", &Linker::gears),   field("speed", &Linker::speed),
                          field("onHit", &Linker::onHit)};
    }
    // Makes Hit reachable by the text name that an onHit entry in the scene uses.
    static constexpr auto methods() { return std::tuple{method("Hit", &Linker::Hit)}; }
};
// Initialised at program start, so the type name is known before a test builds a scene.
const bool linkerRegistered = RegisterComponent<Linker>("Linker");

// Paths are object names joined by slashes from a root, and a colon picks a component, as in
// Bike/Wheels:Linker. Marker is a second root, which puts it outside a copy of Bike. The Linker on
// Wheels is given no fields and keeps its defaults.
const char* kScene = R"({"objects": [
  {"name": "Bike", "components": [{"type": "Linker", "fields": {
      "inside": "Bike/Wheels/Front", "outside": "Marker", "peer": "Bike/Wheels:Linker",
      "list": ["Bike/Wheels/Front", "Bike/Wheels"], "gears": [{"ratio": 2.5, "top": 30}, {"ratio": 1.5}],
      "speed": 7, "onHit": [{"target": "Bike/Wheels", "method": "Hit"}]}}],
   "children": [{"name": "Wheels", "components": [{"type": "Linker"}],
                 "children": [{"name": "Front", "position": [0, 0.35, 0.7]}]}]},
  {"name": "Marker", "tag": "Flag", "layer": "Ground"}
]})";
}  // namespace

class CloneAndLoadTest : public WorldTest {
protected:
    // Building and activating are separate steps, and both are done here. Roots come back in file
    // order, so with kScene roots[0] is Bike and roots[1] is Marker.
    std::vector<GameObject*> Load(const char* text) {
        auto roots = SceneFileLoader::Build(&engine, text, "test.json");
        for (GameObject* r : roots) engine.Activate(r);
        return roots;
    }
};

TEST_F(CloneAndLoadTest, ContentFileResolvesPathsComponentsRecordsAndEvents) {
    auto roots = Load(kScene);
    ASSERT_EQ(roots.size(), 2u);
    auto* l = roots[0]->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->inside->gameObject()->name, "Front");
    EXPECT_EQ(l->outside.get(), roots[1]);
    EXPECT_EQ(l->peer->gameObject()->name, "Wheels");
    ASSERT_EQ(l->list.size(), 2u);
    ASSERT_EQ(l->gears.size(), 2u);
    EXPECT_FLOAT_EQ(l->gears[0].ratio, 2.5f);
    EXPECT_EQ(l->gears[0].top, 30);
    EXPECT_EQ(l->gears[1].top, 0);  // default kept
    EXPECT_FLOAT_EQ(l->inside->localPosition().z, 0.7f);
    // The file names the layer "Ground"; the object holds its number.
    EXPECT_EQ(roots[1]->layer, 8);
    EXPECT_EQ(roots[1]->tag, "Flag");
    // The event's target is Bike/Wheels, the object whose Linker is peer, so peer's counter shows
    // the call.
    l->onHit.Invoke();
    EXPECT_EQ(l->peer->hits, 1);
}

TEST_F(CloneAndLoadTest, CopyPointsInsideItselfAndKeepsOutsideReferences) {
    auto roots = Load(kScene);
    auto* original = roots[0]->GetComponent<Linker>();
    GameObject* copy = Instantiate(roots[0]);
    auto* c = copy->GetComponent<Linker>();
    ASSERT_NE(c, original);
    EXPECT_TRUE(c->inside->IsChildOf(copy->transform()));
    EXPECT_NE(c->inside.get(), original->inside.get());
    EXPECT_EQ(c->outside.get(), roots[1]);  // outside the copy: unchanged
    EXPECT_TRUE(c->peer->transform()->IsChildOf(copy->transform()));
    for (auto& t : c->list) EXPECT_TRUE(t->IsChildOf(copy->transform()));
    EXPECT_FLOAT_EQ(c->speed, 7);
    c->onHit.Invoke();
    EXPECT_EQ(c->peer->hits, 1);
    EXPECT_EQ(original->peer->hits, 0);  // the copy's event calls the copy
}

TEST_F(CloneAndLoadTest, CopyOfACopyIsExactAndDumpsTheSame) {
    auto roots = Load(kScene);
    GameObject* a = Instantiate(roots[0]);
    GameObject* b = Instantiate(a);
    // Same text apart from nothing: references are described by name.
    EXPECT_EQ(SceneFileLoader::Dump(a), SceneFileLoader::Dump(b));
    // Guards against two dumps that match only because neither holds the field values.
    EXPECT_NE(SceneFileLoader::Dump(a).find("\"speed\": 7"), std::string::npos);
}

TEST_F(CloneAndLoadTest, UnknownTypesAndFieldsAreLoggedWithTheFileAndSkipped) {
    LogCapture log;
    // An unregistered type, a misspelt field, text where a number belongs and a path to no object,
    // all in one file: each is logged and the rest still loads.
    auto roots = Load(R"({"objects": [{"name": "X", "components": [
        {"type": "NoSuchThing"}, {"type": "Linker", "fields": {"sped": 3, "speed": "fast", "inside": "Nowhere"}}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(log.Contains("test.json: object 'X': unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(log.Contains("test.json: field 'X:Linker.sped': unknown field"));
    EXPECT_TRUE(log.Contains("X:Linker.speed"));
    EXPECT_TRUE(log.Contains("no object found for reference \"Nowhere\""));
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<Linker>()->speed, 3);  // bad value keeps the default
}

TEST_F(CloneAndLoadTest, BrokenContentFileGivesNoObjectsAndALogLine) {
    LogCapture log;
    EXPECT_TRUE(SceneFileLoader::Build(&engine, "{not json", "broken.json").empty());
    EXPECT_TRUE(log.Contains("broken.json"));
}

TEST_F(CloneAndLoadTest, InstantiateAtPoseAndUnderAParent) {
    auto roots = Load(kScene);
    GameObject* parent = GameObject::Create("Holder");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* a = Instantiate(roots[0], Vector3(1, 2, 3), Quat::Euler(0, 90, 0));
    EXPECT_NEAR(a->transform()->position().y, 2, 1e-5);
    EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);  // +90 about y turns forward to +x
    GameObject* b = Instantiate(roots[0], parent->transform());
    // Bike has no position in the file, so its world x is the parent's 10.
    EXPECT_NEAR(b->transform()->position().x, 10, 1e-5);
    EXPECT_EQ(b->transform()->parent(), parent->transform());
}
