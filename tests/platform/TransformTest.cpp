/*
 * Checks Transform::changeCount, a number by which a caller can tell whether a world pose may have
 * changed since it last asked. Each table row does one act on a fresh Chain and compares the
 * leaf's count before and after: acts on the leaf or its ancestors must change it, while reads and
 * acts on siblings or children must not.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {
/// Root → Mid → Leaf, with Other beside Root.
struct Chain {
    // Must stay the first member, since the initialisers below call it.
    Engine engine;
    Transform* root = engine.CreateObject("Root")->transform();
    Transform* mid = engine.CreateObject("Mid")->transform();
    Transform* leaf = engine.CreateObject("Leaf")->transform();
    Transform* other = engine.CreateObject("Other")->transform();
    Chain() {
        mid->SetParent(root, false);
        leaf->SetParent(mid, false);
    }
};
}  // namespace

TEST(TransformChangeCount, ChangesWhenThePoseHereOrAboveMayHaveChangedAndOnlyThen) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> act;
        bool leafChanges;
    } cases[] = {
        {"nothing", [](Chain&) {}, false},
        {"reading poses", [](Chain& c) { (void)c.leaf->position(), (void)c.root->rotation(); }, false},
        {"moving the leaf", [](Chain& c) { c.leaf->SetLocalPosition(Vector3(1, 0, 0)); }, true},
        {"turning the root", [](Chain& c) { c.root->SetRotation(Quat::Euler(0, 30, 0)); }, true},
        {"scaling the middle", [](Chain& c) { c.mid->SetLocalScale(Vector3(2)); }, true},
        {"moving the root, then reading it",
         [](Chain& c) {
             // Reading the poses after the move must not hide the change from a caller that
             // compares counts later.
             c.root->SetPosition(Vector3(0, 5, 0));
             (void)c.root->position();
             (void)c.leaf->position();
         },
         true},
        {"moving the root twice",
         [](Chain& c) {
             // Two ancestors move with no reading in between, and the leaf must still show a
             // change.
             c.root->SetPosition(Vector3(0, 5, 0));
             c.mid->SetPosition(Vector3(0, 6, 0));
         },
         true},
        {"moving a sibling tree", [](Chain& c) { c.other->SetPosition(Vector3(3, 0, 0)); }, false},
        {"moving a child",
         [](Chain& c) {
             // Gaining and moving a child leaves the leaf's own pose as it was.
             Transform* below = c.engine.CreateObject("Below")->transform();
             below->SetParent(c.leaf, false);
             below->SetPosition(Vector3(1, 1, 1));
         },
         false},
        {"re-parenting the middle", [](Chain& c) { c.mid->SetParent(c.other, true); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c;
        uint64_t before = c.leaf->changeCount();
        EXPECT_EQ(before, c.leaf->changeCount()) << "asking twice";
        k.act(c);
        // Only a difference counts; the size of the step is left open.
        EXPECT_EQ(k.leafChanges, c.leaf->changeCount() != before);
        uint64_t after = c.leaf->changeCount();
        EXPECT_EQ(after, c.leaf->changeCount()) << "steady once seen";
    }
}
