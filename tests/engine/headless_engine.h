// Test fixture: a headless engine with a fresh data folder, no asset files, and a running empty scene.
//
//   TEST_F(HeadlessEngine, Something) { auto* n = scene->addChild(engine::Node::create()); frames(30); }
#pragma once

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override {
        start();
        auto s = std::make_unique<engine::Scene>(*eng);
        scene = s.get();
        director().runWithScene(std::move(s));
    }
    void TearDown() override { test_.stop(); }

    // (Re)creates the engine on the same data folder, as a second run of the game would.
    void start() { test_.start(); }

    engine::Director& director() { return eng->director(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }

private:
    TestEngine test_{{.folderPrefix = "sortmatch-core-", .designView = false}};

protected:
    const std::filesystem::path& dataDir = test_.dataDir();
    std::unique_ptr<engine::Engine>& eng = test_.engine();
    engine::Scene* scene = nullptr;
};
