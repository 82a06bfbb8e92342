/*
 * Wraps authored picture records as engine templates and fills in the objects made from them.
 * MakeList parses the list and passes each record to Make, whose template calls Build on the root
 * object. Build then creates the children and calls itself for each, so the tree on screen mirrors
 * the record.
 */
#include "game/chapter/PictureTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/sound/SoundVfxController.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/SetAnimInLevel.h"

std::shared_ptr<const engine::Template> PictureTemplate::Make(PictureObject object) {
    // The name is copied out before the record is moved from on the next line.
    std::string name = object.name;
    // The build function shares ownership of the read-only record, which therefore lives as long
    // as the template needs it.
    auto shared = std::make_shared<const PictureObject>(std::move(object));
    return engine::Template::Make(std::move(name), [shared](engine::GameObject& root) { Build(*shared, root); });
}

std::vector<std::shared_ptr<const engine::Template>> PictureTemplate::MakeList(const nlohmann::ordered_json& list,
                                                                               const std::string& place,
                                                                               std::vector<std::string>& errors) {
    std::vector<std::shared_ptr<const engine::Template>> templates;
    for (PictureObject& object : PictureObject::ListFromJson(list, place, errors)) {
        // Records with faults become templates too; `errors` is the only sign of them.
        templates.push_back(Make(std::move(object)));
    }
    return templates;
}

void PictureTemplate::Build(const PictureObject& object, engine::GameObject& target) {
    target.SetName(object.name);
    target.SetTag(object.tag);
    engine::Transform& transform = target.transform();
    // Authored pixels are divided down to engine units, relative to the parent.
    transform.SetLocalPosition(engine::Vec3(object.position / kPixelsPerUnit));
    transform.SetLocalRotation(object.rotation);
    transform.SetLocalScale({object.scale.x, object.scale.y, 1});
    // If a record names both an image and a skeleton, the image wins. With neither, the object is
    // a plain container for its children.
    if (!object.image.empty()) {
        auto* sprite = target.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = object.image;
        sprite->color = object.TintWithOpacity();
        sprite->sortingOrder = object.sortingOrder;
    } else if (!object.skeleton.empty()) {
        auto* graphic = target.AddComponent<engine::SkeletonGraphic>();
        graphic->skeletonDataAsset = object.skeleton;
        graphic->startingAnimation = object.animation;
        graphic->startingLoop = object.loop;
        graphic->scale = kSkeletonScale;
        graphic->color = object.TintWithOpacity();
        graphic->sortingOrder = object.sortingOrder;
        if (!object.animKey.empty()) target.AddComponent<SetAnimInLevel>()->StringKeyAnim = object.animKey;
        // An animated object sounds as it starts, by the name of its animation.
        target.AddComponent<SoundVfxController>();
    }
    for (const PictureObject& child : object.children) {
        // The child is created under this transform before it is filled, so its local placement
        // counts from this object.
        Build(child, *engine::GameObject::Create(child.name, &transform));
    }
}
