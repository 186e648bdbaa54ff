// Shared fixture of the engine core tests: a fresh director per test, a headless runner, and
// the diagnostics the engine logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glint/backends/headless_runner.h"
#include "glint/glint.h"

namespace glint::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::instance().reset();
        previousSink_ = setLogSink([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
            if (level == LogLevel::Warning) warnings.push_back(text);
        });
    }
    void TearDown() override {
        Director::instance().reset();
        setLogSink(previousSink_);
    }

    Director& director() { return Director::instance(); }

    // Runs a scene as the only scene and lets the switch happen.
    Scene* start(Scene* scene = nullptr) {
        if (!scene) scene = Scene::create();
        director().runWithScene(scene);
        runner.runFrame();
        return scene;
    }

    HeadlessRunner runner;
    std::vector<std::string> journal;  // for Journaled nodes: outlives everything they do
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

  private:
    LogSink previousSink_;
};

// A node (or scene, layer...) that writes its lifecycle into a shared journal as "name:event".
template <class Base>
class Journaled : public Base {
  public:
    Journaled(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    static Journaled* create(std::string name, std::vector<std::string>* journal) {
        return createNode<Journaled>(std::move(name), journal);
    }
    ~Journaled() override { note("destroyed"); }
    void onEnter() override {
        Base::onEnter();
        note("enter");
    }
    void onEnterTransitionFinished() override {
        Base::onEnterTransitionFinished();
        note("entered");
    }
    void onExitTransitionStarted() override {
        note("leaving");
        Base::onExitTransitionStarted();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

  private:
    void note(const char* event) { journal_->push_back(name_ + ":" + event); }
    std::string name_;
    std::vector<std::string>* journal_;
};

using JournalNode = Journaled<Node>;
using JournalScene = Journaled<Scene>;

// A renderer that only records the red channel of each quad, to see what was drawn in which
// order.
struct RedRecorder : RenderContext {
    std::vector<uint8_t> reds;
    void drawQuads(const Texture*, BlendFunc, const Quad* q, size_t n) override {
        for (size_t i = 0; i < n; ++i) reds.push_back(q[i].bl.color.r);
    }
};

// Counts live instances so tests can see exactly when objects die.
class CountedNode : public Node {
  public:
    static inline int alive = 0;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static CountedNode* create() { return createNode<CountedNode>(); }
};

}  // namespace glint::test
