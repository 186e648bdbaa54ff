// The engine demo: a scene of a few hundred animated nodes that exercises the frame loop,
// actions, call-backs, timers, touches, the back key and a slide transition, and reports what
// happened. The headless host runs it; the benchmark reuses the scene.
#pragma once

#include <cstdint>
#include <string>

#include "glint/scene.h"

namespace orvanta::demo {

// What the demo counts while it runs.
struct DemoStats {
    uint64_t actionsStarted = 0;
    uint64_t callbacks = 0;
    uint64_t nodesRemoved = 0;
    uint64_t touches = 0;
    uint64_t backKeys = 0;
    uint64_t sceneChanges = 0;
};

// Parameters of the demo scene.
struct DemoDef {
    int nodes = 300;           // animated sprites on the field
    uint32_t seed = 20261223;  // drives every random choice
};

// Builds the demo's main scene (autoreleased); `stats` must outlive it.
glint::Scene* createDemoScene(const DemoDef& def, DemoStats* stats);

// A hash of the positions, scales, rotations and opacities of every node under `root`, in draw
// order: equal hashes mean equal frames.
uint64_t sceneHash(const glint::Node* root);

// Number of nodes under `root`, itself included.
size_t nodeCount(const glint::Node* root);

}  // namespace orvanta::demo
