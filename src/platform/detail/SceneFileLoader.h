#pragma once
// Builds scene objects from content files (JSON):
//
// { "objects": [ {
//     "name": "Bike", "tag": "Player", "layer": "Bike", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "bikes/Player",           // optional: start from a copy of a resource template
//     "components": [ { "type": "MotocrossController", "enabled": true, "fields": { ... } } ],
//     "overrides": { "Wheels/Front:WheelCollider": { "radius": 0.36 } },
//     "children": [ ... ] } ] }
//
// References in fields are texts: "Root/Child/Leaf" names an object by its path among the file's
// objects (a component field takes the first matching component of that object), a ":Type"
// suffix picks a component by class name, and "template:name" names a resource template.
// Unknown types and fields are logged with the file name and never stop the load.
#include <string>
#include <vector>

class Engine;
class GameObject;

struct SceneFileLoader {
    /// Builds the file's objects in `world` (null: as templates). Objects are left dormant;
    /// callers activate the roots. Returns the roots, empty with a log line on failure.
    static std::vector<GameObject*> Build(Engine* world, const std::string& jsonText,
                                          const std::string& fileName);
    /// Builds and activates the objects of a content file in the current world.
    static std::vector<GameObject*> LoadIntoWorld(const std::string& relativePath);
    /// A readable dump of an object's hierarchy and declared fields (debugging).
    static std::string Dump(const GameObject* root);
};
