// Prints a digest of every bone's matrix after a fixed run of the program's spawn sequence, so
// that two processes (different addresses, different heap layouts) can be compared bit for bit.
// Usage: physics_fingerprint [blocks]: allocates that many small blocks first, to move the
// world's objects elsewhere in the heap.
#include "physics/uniform_random.h"
#include "physics_fixture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int blocks = argc > 1 ? std::stoi(argv[1]) : 0;
    std::vector<std::unique_ptr<char[]>> padding;
    for (int i = 0; i < blocks; ++i)
        padding.push_back(std::make_unique<char[]>(16 + i % 200));

    ResetUniformRandom();
    Scene scene;
    // Uneven steps, a figure dropped with most of them, then time to land, tumble and rest.
    const float steps[] = {1.0f / 60, 0.1f, 0.033f, 0.25f, 1e-4f, 0.05f, 0.5f};
    for (int i = 0; i < 30; ++i) {
        scene.DropNext();
        NewtonUpdate(scene.World.get(), steps[i % std::size(steps)]);
    }
    scene.Run(15.0f);

    std::uint64_t digest = 14695981039346656037ull; // FNV-1a
    float lowestRoot = 1e9f;
    for (const auto& ragdoll : scene.RagDolls) {
        lowestRoot = std::min(lowestRoot, BodyCentre(ragdoll->Spine0->Body).y);
        for (const auto& bone : ragdoll->Bones) {
            const TMatrix4 m = BodyMatrix(bone->Body);
            unsigned char bytes[sizeof m];
            std::memcpy(bytes, &m, sizeof m);
            for (unsigned char b : bytes)
                digest = (digest ^ b) * 1099511628211ull;
        }
    }
    std::printf("digest=%016llx lowest_root=%.3f\n", static_cast<unsigned long long>(digest),
                lowestRoot);
    return 0;
}
