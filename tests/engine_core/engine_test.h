// Shared fixture of the engine core tests: a fresh director per test, a headless runner, and
// the diagnostics the engine logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glint/glint.h"
#include "glint/headless_runner.h"

namespace glint::test {

// Gives each test a reset director, a runner that advances frames by hand, and lists of the errors
// and warnings logged meanwhile. The director is a single shared instance, so it is reset both
// before and after a test, and a derived SetUp has to call this one before using it. The node
// types below make lifetimes visible: two append their notifications to a journal owned by the
// test, and one counts its live instances.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        // The sink captures this fixture, so it must not stay installed after the test. Messages
        // of other levels are dropped.
        previousSink_ = setLogSink([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
            if (level == LogLevel::Warning) warnings.push_back(text);
        });
    }
    void TearDown() override {
        // Resetting comes before the old sink is put back, so messages logged while scenes are
        // torn down still land in this fixture's lists, which are alive until after TearDown.
        Director::instance().reset();
        setLogSink(previousSink_);
    }

    Director& director() { return Director::instance(); }

    // Runs a scene as the only scene and lets the switch happen.
    Scene* start(Scene* scene = nullptr) {
        if (!scene) scene = Scene::create();
        director().runWithScene(scene);
        // The director switches scenes only when a frame runs. Without this, the returned scene
        // would not be running yet.
        runner.runFrame();
        return scene;
    }

    HeadlessRunner runner;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    LogSink previousSink_;
};

// A node that writes its lifecycle notifications into a shared journal as "name:event".
class JournalNode : public Node {
public:
    JournalNode(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    static JournalNode* create(std::string name, std::vector<std::string>* journal) {
        return createNode<JournalNode>(std::move(name), journal);
    }
    // On entering, the base call comes first and the entry follows; on leaving, exiting and
    // cleanup the entry is written first. Whatever the base call itself causes to be journalled
    // therefore falls before an enter and after an exit.
    void onEnter() override {
        Node::onEnter();
        journal_->push_back(name_ + ":enter");
    }
    void onEnterTransitionFinished() override {
        Node::onEnterTransitionFinished();
        journal_->push_back(name_ + ":entered");
    }
    void onExitTransitionStarted() override {
        journal_->push_back(name_ + ":leaving");
        Node::onExitTransitionStarted();
    }
    void onExit() override {
        journal_->push_back(name_ + ":exit");
        Node::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + ":cleanup");
        Node::cleanup();
    }

private:
    std::string name_;
    // Not owned: the journal must outlive the node, which writes to it as late as its cleanup.
    std::vector<std::string>* journal_;
};

// A scene that journals its notifications.
class JournalScene : public Scene {
public:
    JournalScene(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        return createNode<JournalScene>(std::move(name), journal);
    }
    void onEnter() override {
        Scene::onEnter();
        journal_->push_back(name_ + ":enter");
    }
    void onEnterTransitionFinished() override {
        Scene::onEnterTransitionFinished();
        journal_->push_back(name_ + ":entered");
    }
    void onExitTransitionStarted() override {
        journal_->push_back(name_ + ":leaving");
        Scene::onExitTransitionStarted();
    }
    void onExit() override {
        journal_->push_back(name_ + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + ":cleanup");
        Scene::cleanup();
    }
    // Written from the destructor, so the journal has to outlive the scene itself and not just its
    // time on the stack.
    ~JournalScene() override { journal_->push_back(name_ + ":destroyed"); }

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// Counts live instances so tests can see exactly when objects die.
class CountedNode : public Node {
public:
    // Shared by the whole test program, so a test sets it to 0 before creating the nodes it wants
    // to count.
    static inline int alive = 0;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static CountedNode* create() { return createNode<CountedNode>(); }
};

}  // namespace glint::test
