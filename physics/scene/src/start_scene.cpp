/*
 * Fills a world in a fixed order: the generator is reset before the first figure is made, because
 * that figure's constructor draws its colour from it.
 */
#include "physics/start_scene.h"

#include "physics/ragdoll_spawn.h"
#include "physics/uniform_random.h"

void BuildStartScene(NewtonWorld* world, TRagDolls& ragDolls, TBoxContainer& boxes,
                     const TTextureName* floorTexture) {
    ResetUniformRandom();
    ragDolls.push_back(std::make_unique<TRagDoll>(world, kFirstRagDollPosition));
    AddSceneBoxes(boxes, world, floorTexture);
}

TWorldHandle NewWorld() {
    return TWorldHandle(NewtonCreate(nullptr, nullptr));
}

TScene::TScene(TContents contents) {
    if (contents == StartUp)
        BuildStartScene(World.get(), RagDolls, Boxes, &FloorTexture);
}
