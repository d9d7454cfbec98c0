#include "screens/hello_world.h"

std::unique_ptr<HelloWorld> HelloWorld::create() {
    auto scene = std::make_unique<HelloWorld>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool HelloWorld::init() { return true; }
